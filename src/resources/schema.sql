-- The shipped velk database. Text types hold dates as 'yyyy-MM-dd', date-times as
-- 'yyyy-MM-dd HH:mm:ss' (local time) and times of day as 'HH:mm:ss'; yes/no is 0 or 1.
-- The width of a text type, TEXT(50), is what a window lets the operator type for the column;
-- SQLite itself stores any length.

-- Hall tables and tariffs
CREATE TABLE zhdy (
    zhao    INTEGER NOT NULL PRIMARY KEY,
    mc      TEXT(50),
    sybj    INTEGER NOT NULL DEFAULT 0,
    fwfl    REAL DEFAULT 0,
    tx      REAL DEFAULT 0,
    zxjffz  INTEGER DEFAULT 0,
    zdxffz  INTEGER DEFAULT 0,
    ktkh    TEXT(20) COLLATE NOCASE CHECK (ktkh IS NULL OR length(ktkh) <= 20),
    point_h TEXT
);
CREATE INDEX zhdy_ktkh ON zhdy(ktkh);

CREATE TABLE jfbz (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    zhao   INTEGER,
    hybz   REAL,
    fhybz  REAL,
    kssj   TEXT,
    jssj   TEXT,
    jfdw   INTEGER,
    dwname TEXT
);
CREATE INDEX jfbz_zhao ON jfbz(zhao, id);

CREATE TABLE jfbzfa (
    id    INTEGER,
    hybz  REAL,
    fhybz REAL,
    kssj  TEXT,
    jssj  TEXT,
    zhao  INTEGER,
    name  TEXT(15) CHECK (name IS NULL OR length(name) <= 15),
    lx    TEXT(10) CHECK (lx IS NULL OR length(lx) <= 10)
);

CREATE TABLE ztinfo (ct_dm TEXT, ct_name TEXT);

-- Bills
CREATE TABLE waimxd (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    zhao    INTEGER,
    khao    TEXT(20) COLLATE NOCASE,
    ksrc    TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    jsrc    TEXT,
    dj      REAL,
    dj1     REAL,
    sc      REAL,
    sc1     TEXT,
    je      REAL,
    je1     REAL,
    djid    INTEGER,
    rc      TEXT,
    czyname TEXT COLLATE NOCASE,
    dzbj    TEXT,
    fkfs    TEXT
);
-- An index on a column the settlement sets costs every settlement a write, so each serves
-- statements that need it: the tables in use, the bills of a time range, of an operator's day, of
-- a card, the rows not yet closed, and the bills of a date. The member queries find a table's card
-- bills through an index the settlement never writes.
CREATE INDEX waimxd_open ON waimxd(zhao) WHERE jsrc IS NULL;
CREATE INDEX waimxd_jsrc ON waimxd(jsrc);
CREATE INDEX waimxd_day ON waimxd(czyname, rc);
CREATE INDEX waimxd_khao ON waimxd(khao);
CREATE INDEX waimxd_member ON waimxd(zhao) WHERE khao IS NOT NULL;
-- Settled rows the day close has not reached yet: the shift close and the day close find them
-- without reading the years of closed history.
CREATE INDEX waimxd_unclosed ON waimxd(dzbj, czyname) WHERE dzbj='1' OR dzbj='2';
-- The bills of a date or a period; the analyses read a period's sums from the index alone.
CREATE INDEX waimxd_period ON waimxd(rc, dzbj, zhao, je);
CREATE VIEW waimxdall AS SELECT * FROM waimxd WHERE jsrc IS NOT NULL;

-- Goods and stock
CREATE TABLE spzd (
    headcode TEXT(20) COLLATE NOCASE,
    name     TEXT(50) COLLATE NOCASE,
    name_eng TEXT(50),
    spdw     TEXT(10),
    spdj     REAL DEFAULT 0,
    spjm     TEXT(20) COLLATE NOCASE,
    spgg     TEXT(20),
    spcd     TEXT(50),
    sp_mix   REAL DEFAULT 0,
    sp_max   REAL DEFAULT 0,
    point_h  INTEGER,
    bm_sort  TEXT(20),
    bm_name  TEXT(50),
    zzbj     INTEGER NOT NULL DEFAULT 0,
    used_tag INTEGER NOT NULL DEFAULT 0,
    bj       INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX spzd_headcode ON spzd(headcode);
CREATE INDEX spzd_name ON spzd(name);

CREATE TABLE ckv_sr (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    dj_id   INTEGER,
    rc      TEXT,
    wlcode  TEXT(50) COLLATE NOCASE,
    "count" REAL,
    price   REAL,
    amount  REAL,
    czyname TEXT(10) COLLATE NOCASE,
    fkfs    TEXT(10),
    jsr     TEXT(10),
    abs     TEXT(50)
);
CREATE INDEX ckv_sr_rc ON ckv_sr(rc);
CREATE INDEX ckv_sr_wlcode ON ckv_sr(wlcode);
CREATE INDEX ckv_sr_djid ON ckv_sr(dj_id);

CREATE TABLE ckv_zc (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    dj_id   INTEGER,
    rc      TEXT,
    wlcode  TEXT(50) COLLATE NOCASE,
    "count" REAL,
    price   REAL,
    amount  REAL,
    czyname TEXT(10) COLLATE NOCASE,
    fkfs    TEXT(10),
    jsr     TEXT(10),
    abs     TEXT(50),
    zhao    TEXT(10),
    hyid    INTEGER,
    jzbj    INTEGER NOT NULL DEFAULT 0,
    dzbj    TEXT,
    jzrc    TEXT
);
-- rc is the day the goods left the shelf (stock); jzrc the business date they were paid on,
-- which the money reports count: the settlement's for goods on a table, the voucher's for a
-- counter sale, and empty for rows settled before the column was added, which count on rc.
-- The period sums of the goods come from the daily summaries below, so the rows of a date need
-- only rc and the date they were paid on.
CREATE INDEX ckv_zc_open ON ckv_zc(zhao) WHERE jzbj = 0;
CREATE INDEX ckv_zc_rc ON ckv_zc(rc);
CREATE INDEX ckv_zc_jzrc ON ckv_zc(coalesce(jzrc, rc));
CREATE INDEX ckv_zc_wlcode ON ckv_zc(wlcode);
CREATE INDEX ckv_zc_djid ON ckv_zc(dj_id);
CREATE INDEX ckv_zc_unclosed ON ckv_zc(dzbj, czyname) WHERE dzbj='1' OR dzbj='2';
-- The settled sales on the day they were paid: its rc is the money date.
CREATE VIEW ckv_zcall AS
    SELECT id, dj_id, coalesce(jzrc, rc) AS rc, wlcode, "count", price, amount, czyname, fkfs,
           jsr, abs, zhao, hyid, jzbj, dzbj, jzrc
      FROM ckv_zc WHERE jzbj <> 0;

CREATE TABLE bmzd (
    bmcode   TEXT,
    name     TEXT,
    zzbj     INTEGER NOT NULL DEFAULT 0,
    used_tag INTEGER NOT NULL DEFAULT 0
);

-- Members and income
CREATE TABLE user_lb (
    khao  TEXT(20) NOT NULL PRIMARY KEY COLLATE NOCASE,
    yhm   TEXT(50),
    mm    TEXT,
    xb    TEXT(10),
    csrc  TEXT,
    sfzh  TEXT(20),
    klx   TEXT(20),
    zt    TEXT(10),
    zk    REAL DEFAULT 0,
    yk    REAL DEFAULT 0,
    js    REAL DEFAULT 0,
    jslj  REAL DEFAULT 0,
    jelj  REAL DEFAULT 0,
    yxrc  TEXT,
    djsj  TEXT(20),
    jbr   TEXT(10),
    zz    TEXT(50),
    bz    TEXT(50),
    hybj  INTEGER NOT NULL DEFAULT 0,
    ct_dm TEXT(10),
    khrc  TEXT DEFAULT (date('now', 'localtime'))
);

CREATE TABLE klx (klx TEXT);

CREATE TABLE srmx (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    rc      TEXT,
    czyname TEXT COLLATE NOCASE,
    je      REAL,
    js      INTEGER,
    xm      TEXT,
    khao    TEXT(20),
    kzje    REAL DEFAULT 0
);
CREATE INDEX srmx_rc ON srmx(rc);
CREATE INDEX srmx_khao ON srmx(khao);

-- Operators, session, parameters
CREATE TABLE czyzd (
    czy_name TEXT(10) NOT NULL PRIMARY KEY COLLATE NOCASE,
    czy_pass TEXT,
    sys_tag  INTEGER NOT NULL DEFAULT 0,
    zk       REAL,
    zhda     TEXT,
    fjda     TEXT,
    zwcl     TEXT,
    bbsc     TEXT,
    xtgl     TEXT
);

CREATE TABLE czyrzh (
    tag       INTEGER,
    czyname   TEXT COLLATE NOCASE,
    czyxm     TEXT,
    init_time TEXT,
    last_time TEXT
);
CREATE INDEX czyrzh_open ON czyrzh(czyname, czyxm) WHERE last_time IS NULL;
CREATE INDEX czyrzh_time ON czyrzh(init_time);
CREATE INDEX czyrzh_tag ON czyrzh(tag);

CREATE TABLE bclx (lxname TEXT, kssj TEXT, jssj TEXT);

CREATE TABLE mm (sdmm TEXT, closemm TEXT, exitstmm TEXT, lsmm TEXT);

CREATE TABLE stcs (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    lx          TEXT,
    sm          TEXT,
    valuenr     TEXT(50),
    tooltiptext TEXT
);

-- Report helpers
CREATE TABLE pr_codedict (
    xh         INTEGER,
    table_code TEXT COLLATE NOCASE,
    table_name TEXT,
    colm_code  TEXT COLLATE NOCASE,
    colm_name  TEXT,
    colm_type  TEXT,
    colm_cd    INTEGER,
    can_show   TEXT,
    sum_tag    TEXT,
    colm_dq    TEXT
);

CREATE TABLE printbiao (rcl TEXT, zhao TEXT, sc1 TEXT, dj REAL, je REAL, id INTEGER);

CREATE TABLE sfjctemp (
    headcode TEXT,
    jysl REAL DEFAULT 0,
    jyje REAL DEFAULT 0,
    rksl REAL DEFAULT 0,
    rkje REAL DEFAULT 0,
    cksl REAL DEFAULT 0,
    ckje REAL DEFAULT 0
);

CREATE TABLE sfjctemp1 (
    headcode TEXT,
    "上期数量" REAL DEFAULT 0,
    "上期金额" REAL DEFAULT 0,
    "入库数量" REAL DEFAULT 0,
    "入库金额" REAL DEFAULT 0,
    "出库数量" REAL DEFAULT 0,
    "出库金额" REAL DEFAULT 0,
    "结存数量" REAL DEFAULT 0,
    "结存金额" REAL DEFAULT 0
);

-- Exact per-goods summaries of the dated voucher rows, kept by the triggers below in the writer's
-- own transaction: one row per goods and day (rc) with that day's figures, and the running totals
-- of the goods through that day (t_...), so that the stock up to any date is one row away whatever
-- the history's length. Figures are whole ten-thousandths; n counts the rows; jz_je, jz_n and jz_c
-- cover the settled rows of a closed shift (jzbj <> 0 and dzbj '2' or '3') on the day they were
-- paid (coalesce(jzrc, rc)), so a day may hold paid goods and no row of its own: jz_c counts them,
-- jz_n those with an amount. Most writes are of today, so the running totals touch one row.
-- k is the goods name folded as names compare here (ASCII letters without case): the index
-- compares it byte by byte, several times quicker than a comparison without case.
CREATE TABLE ckv_day (
    rc      TEXT,
    wlcode  TEXT COLLATE NOCASE,
    k       TEXT,
    n       INTEGER NOT NULL DEFAULT 0,
    sr_sl   INTEGER NOT NULL DEFAULT 0,
    sr_je   INTEGER NOT NULL DEFAULT 0,
    zc_sl   INTEGER NOT NULL DEFAULT 0,
    zc_je   INTEGER NOT NULL DEFAULT 0,
    jz_je   INTEGER NOT NULL DEFAULT 0,
    jz_n    INTEGER NOT NULL DEFAULT 0,
    jz_c    INTEGER NOT NULL DEFAULT 0,
    t_n     INTEGER NOT NULL DEFAULT 0,
    t_sr_sl INTEGER NOT NULL DEFAULT 0,
    t_sr_je INTEGER NOT NULL DEFAULT 0,
    t_zc_sl INTEGER NOT NULL DEFAULT 0,
    t_zc_je INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX ckv_day_key ON ckv_day(k, rc);
CREATE INDEX ckv_day_rc ON ckv_day(rc);

CREATE TRIGGER ckv_sr_day_insert AFTER INSERT ON ckv_sr BEGIN
    INSERT INTO ckv_day (rc, k, wlcode, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je)
    SELECT NEW.rc, lower(NEW.wlcode), NEW.wlcode, coalesce(p.t_n, 0), coalesce(p.t_sr_sl, 0), coalesce(p.t_sr_je, 0),
           coalesce(p.t_zc_sl, 0), coalesce(p.t_zc_je, 0)
      FROM (SELECT 1) LEFT JOIN (SELECT * FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc < NEW.rc
                                  ORDER BY rc DESC LIMIT 1) p
     WHERE NEW.rc IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc = NEW.rc);
    UPDATE ckv_day SET n = n + (rc = NEW.rc),
           sr_sl = sr_sl + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           sr_je = sr_je + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n + 1,
           t_sr_sl = t_sr_sl + coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0),
           t_sr_je = t_sr_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(NEW.wlcode) AND rc >= NEW.rc;
END;

CREATE TRIGGER ckv_sr_day_delete AFTER DELETE ON ckv_sr BEGIN
    UPDATE ckv_day SET n = n - (rc = OLD.rc),
           sr_sl = sr_sl - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           sr_je = sr_je - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n - 1,
           t_sr_sl = t_sr_sl - coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0),
           t_sr_je = t_sr_je - coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(OLD.wlcode) AND rc >= OLD.rc;
    DELETE FROM ckv_day WHERE k IS lower(OLD.wlcode) AND rc = OLD.rc AND n = 0 AND jz_c = 0;
END;

CREATE TRIGGER ckv_sr_day_update AFTER UPDATE OF rc, wlcode, "count", amount ON ckv_sr
    WHEN OLD.rc IS NOT NEW.rc OR OLD.wlcode IS NOT NEW.wlcode OR OLD."count" IS NOT NEW."count"
    OR OLD.amount IS NOT NEW.amount
BEGIN
    UPDATE ckv_day SET n = n - (rc = OLD.rc),
           sr_sl = sr_sl - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           sr_je = sr_je - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n - 1,
           t_sr_sl = t_sr_sl - coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0),
           t_sr_je = t_sr_je - coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(OLD.wlcode) AND rc >= OLD.rc;
    DELETE FROM ckv_day WHERE k IS lower(OLD.wlcode) AND rc = OLD.rc AND n = 0 AND jz_c = 0;
    INSERT INTO ckv_day (rc, k, wlcode, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je)
    SELECT NEW.rc, lower(NEW.wlcode), NEW.wlcode, coalesce(p.t_n, 0), coalesce(p.t_sr_sl, 0), coalesce(p.t_sr_je, 0),
           coalesce(p.t_zc_sl, 0), coalesce(p.t_zc_je, 0)
      FROM (SELECT 1) LEFT JOIN (SELECT * FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc < NEW.rc
                                  ORDER BY rc DESC LIMIT 1) p
     WHERE NEW.rc IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc = NEW.rc);
    UPDATE ckv_day SET n = n + (rc = NEW.rc),
           sr_sl = sr_sl + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           sr_je = sr_je + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n + 1,
           t_sr_sl = t_sr_sl + coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0),
           t_sr_je = t_sr_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(NEW.wlcode) AND rc >= NEW.rc;
END;

CREATE TRIGGER ckv_zc_day_insert AFTER INSERT ON ckv_zc BEGIN
    INSERT INTO ckv_day (rc, k, wlcode, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je)
    SELECT NEW.rc, lower(NEW.wlcode), NEW.wlcode, coalesce(p.t_n, 0), coalesce(p.t_sr_sl, 0), coalesce(p.t_sr_je, 0),
           coalesce(p.t_zc_sl, 0), coalesce(p.t_zc_je, 0)
      FROM (SELECT 1) LEFT JOIN (SELECT * FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc < NEW.rc
                                  ORDER BY rc DESC LIMIT 1) p
     WHERE NEW.rc IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc = NEW.rc);
    UPDATE ckv_day SET n = n + (rc = NEW.rc),
           zc_sl = zc_sl + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           zc_je = zc_je + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n + 1,
           t_zc_sl = t_zc_sl + coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0),
           t_zc_je = t_zc_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(NEW.wlcode) AND rc >= NEW.rc;
    INSERT INTO ckv_day (rc, k, wlcode, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je)
    SELECT coalesce(NEW.jzrc, NEW.rc), lower(NEW.wlcode), NEW.wlcode, coalesce(p.t_n, 0), coalesce(p.t_sr_sl, 0), coalesce(p.t_sr_je, 0),
           coalesce(p.t_zc_sl, 0), coalesce(p.t_zc_je, 0)
      FROM (SELECT 1) LEFT JOIN (SELECT * FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc < coalesce(NEW.jzrc, NEW.rc)
                                  ORDER BY rc DESC LIMIT 1) p
     WHERE coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND coalesce(NEW.jzrc, NEW.rc) IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc = coalesce(NEW.jzrc, NEW.rc));
    UPDATE ckv_day SET jz_je = jz_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0), jz_n = jz_n + (NEW.amount IS NOT NULL),
           jz_c = jz_c + 1
     WHERE coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND k IS lower(NEW.wlcode) AND rc = coalesce(NEW.jzrc, NEW.rc);
END;

CREATE TRIGGER ckv_zc_day_delete AFTER DELETE ON ckv_zc BEGIN
    UPDATE ckv_day SET n = n - (rc = OLD.rc),
           zc_sl = zc_sl - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           zc_je = zc_je - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n - 1,
           t_zc_sl = t_zc_sl - coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0),
           t_zc_je = t_zc_je - coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(OLD.wlcode) AND rc >= OLD.rc;
    UPDATE ckv_day SET jz_je = jz_je - coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0), jz_n = jz_n - (OLD.amount IS NOT NULL),
           jz_c = jz_c - 1
     WHERE coalesce(OLD.jzbj <> 0 AND (OLD.dzbj = '2' OR OLD.dzbj = '3'), 0) AND k IS lower(OLD.wlcode) AND rc = coalesce(OLD.jzrc, OLD.rc);
    DELETE FROM ckv_day WHERE k IS lower(OLD.wlcode) AND rc IN (OLD.rc, coalesce(OLD.jzrc, OLD.rc)) AND n = 0 AND jz_c = 0;
END;

CREATE TRIGGER ckv_zc_day_update AFTER UPDATE OF rc, wlcode, "count", amount ON ckv_zc
    WHEN OLD.rc IS NOT NEW.rc OR OLD.wlcode IS NOT NEW.wlcode OR OLD."count" IS NOT NEW."count"
    OR OLD.amount IS NOT NEW.amount
BEGIN
    UPDATE ckv_day SET n = n - (rc = OLD.rc),
           zc_sl = zc_sl - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           zc_je = zc_je - CASE WHEN rc = OLD.rc THEN coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n - 1,
           t_zc_sl = t_zc_sl - coalesce(CAST(ROUND(OLD."count" * 10000) AS INTEGER), 0),
           t_zc_je = t_zc_je - coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(OLD.wlcode) AND rc >= OLD.rc;
    UPDATE ckv_day SET jz_je = jz_je - coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0), jz_n = jz_n - (OLD.amount IS NOT NULL),
           jz_c = jz_c - 1
     WHERE coalesce(OLD.jzbj <> 0 AND (OLD.dzbj = '2' OR OLD.dzbj = '3'), 0) AND k IS lower(OLD.wlcode) AND rc = coalesce(OLD.jzrc, OLD.rc);
    DELETE FROM ckv_day WHERE k IS lower(OLD.wlcode) AND rc IN (OLD.rc, coalesce(OLD.jzrc, OLD.rc)) AND n = 0 AND jz_c = 0;
    INSERT INTO ckv_day (rc, k, wlcode, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je)
    SELECT NEW.rc, lower(NEW.wlcode), NEW.wlcode, coalesce(p.t_n, 0), coalesce(p.t_sr_sl, 0), coalesce(p.t_sr_je, 0),
           coalesce(p.t_zc_sl, 0), coalesce(p.t_zc_je, 0)
      FROM (SELECT 1) LEFT JOIN (SELECT * FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc < NEW.rc
                                  ORDER BY rc DESC LIMIT 1) p
     WHERE NEW.rc IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc = NEW.rc);
    UPDATE ckv_day SET n = n + (rc = NEW.rc),
           zc_sl = zc_sl + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0) ELSE 0 END,
           zc_je = zc_je + CASE WHEN rc = NEW.rc THEN coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0) ELSE 0 END,
           t_n = t_n + 1,
           t_zc_sl = t_zc_sl + coalesce(CAST(ROUND(NEW."count" * 10000) AS INTEGER), 0),
           t_zc_je = t_zc_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0)
     WHERE k IS lower(NEW.wlcode) AND rc >= NEW.rc;
    INSERT INTO ckv_day (rc, k, wlcode, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je)
    SELECT coalesce(NEW.jzrc, NEW.rc), lower(NEW.wlcode), NEW.wlcode, coalesce(p.t_n, 0), coalesce(p.t_sr_sl, 0), coalesce(p.t_sr_je, 0),
           coalesce(p.t_zc_sl, 0), coalesce(p.t_zc_je, 0)
      FROM (SELECT 1) LEFT JOIN (SELECT * FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc < coalesce(NEW.jzrc, NEW.rc)
                                  ORDER BY rc DESC LIMIT 1) p
     WHERE coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND coalesce(NEW.jzrc, NEW.rc) IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc = coalesce(NEW.jzrc, NEW.rc));
    UPDATE ckv_day SET jz_je = jz_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0), jz_n = jz_n + (NEW.amount IS NOT NULL),
           jz_c = jz_c + 1
     WHERE coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND k IS lower(NEW.wlcode) AND rc = coalesce(NEW.jzrc, NEW.rc);
END;

-- A shift or day close, or a new money date, only moves a paid row into, out of or between the
-- closed figures of the days it was paid on. The shift close of goods paid on the day they were
-- sold, nearly every row, only adds to a day the row already has.
CREATE TRIGGER ckv_zc_day_close AFTER UPDATE OF jzbj, dzbj, jzrc ON ckv_zc
    WHEN NOT coalesce(OLD.jzbj <> 0 AND (OLD.dzbj = '2' OR OLD.dzbj = '3'), 0) AND coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND coalesce(NEW.jzrc, NEW.rc) IS NEW.rc
    AND OLD.rc IS NEW.rc AND OLD.wlcode IS NEW.wlcode AND OLD."count" IS NEW."count" AND OLD.amount IS NEW.amount
BEGIN
    UPDATE ckv_day SET jz_je = jz_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0), jz_n = jz_n + (NEW.amount IS NOT NULL),
           jz_c = jz_c + 1
     WHERE coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND k IS lower(NEW.wlcode) AND rc = coalesce(NEW.jzrc, NEW.rc);
END;

CREATE TRIGGER ckv_zc_day_paid AFTER UPDATE OF jzbj, dzbj, jzrc ON ckv_zc
    WHEN (coalesce(OLD.jzbj <> 0 AND (OLD.dzbj = '2' OR OLD.dzbj = '3'), 0) IS NOT coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) OR (coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND coalesce(OLD.jzrc, OLD.rc) IS NOT coalesce(NEW.jzrc, NEW.rc)))
    AND NOT (NOT coalesce(OLD.jzbj <> 0 AND (OLD.dzbj = '2' OR OLD.dzbj = '3'), 0) AND coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND coalesce(NEW.jzrc, NEW.rc) IS NEW.rc)
    AND OLD.rc IS NEW.rc AND OLD.wlcode IS NEW.wlcode AND OLD."count" IS NEW."count" AND OLD.amount IS NEW.amount
BEGIN
    UPDATE ckv_day SET jz_je = jz_je - coalesce(CAST(ROUND(OLD.amount * 10000) AS INTEGER), 0), jz_n = jz_n - (OLD.amount IS NOT NULL),
           jz_c = jz_c - 1
     WHERE coalesce(OLD.jzbj <> 0 AND (OLD.dzbj = '2' OR OLD.dzbj = '3'), 0) AND k IS lower(OLD.wlcode) AND rc = coalesce(OLD.jzrc, OLD.rc);
    DELETE FROM ckv_day WHERE coalesce(OLD.jzbj <> 0 AND (OLD.dzbj = '2' OR OLD.dzbj = '3'), 0) AND k IS lower(OLD.wlcode) AND rc = coalesce(OLD.jzrc, OLD.rc) AND n = 0 AND jz_c = 0;
    INSERT INTO ckv_day (rc, k, wlcode, t_n, t_sr_sl, t_sr_je, t_zc_sl, t_zc_je)
    SELECT coalesce(NEW.jzrc, NEW.rc), lower(NEW.wlcode), NEW.wlcode, coalesce(p.t_n, 0), coalesce(p.t_sr_sl, 0), coalesce(p.t_sr_je, 0),
           coalesce(p.t_zc_sl, 0), coalesce(p.t_zc_je, 0)
      FROM (SELECT 1) LEFT JOIN (SELECT * FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc < coalesce(NEW.jzrc, NEW.rc)
                                  ORDER BY rc DESC LIMIT 1) p
     WHERE coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND coalesce(NEW.jzrc, NEW.rc) IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ckv_day WHERE k IS lower(NEW.wlcode) AND rc = coalesce(NEW.jzrc, NEW.rc));
    UPDATE ckv_day SET jz_je = jz_je + coalesce(CAST(ROUND(NEW.amount * 10000) AS INTEGER), 0), jz_n = jz_n + (NEW.amount IS NOT NULL),
           jz_c = jz_c + 1
     WHERE coalesce(NEW.jzbj <> 0 AND (NEW.dzbj = '2' OR NEW.dzbj = '3'), 0) AND k IS lower(NEW.wlcode) AND rc = coalesce(NEW.jzrc, NEW.rc);
END;


PRAGMA user_version = 1;
