-- Rows of a new velk database.

INSERT INTO czyzd (czy_name, czy_pass, sys_tag, zk, zhda, fjda, zwcl, bbsc, xtgl)
VALUES ('system', NULL, 1, 0, 'ABCDEFGHIJ', 'ABCDEFGHIJ', 'ABCDEFGHIJ', 'ABCDEFGHIJ', 'ABCDEFGHIJ');

INSERT INTO bclx (lxname, kssj, jssj) VALUES ('早班', '08:00:00', '16:00:00');
INSERT INTO bclx (lxname, kssj, jssj) VALUES ('中班', '16:00:00', '23:59:59');
INSERT INTO bclx (lxname, kssj, jssj) VALUES ('夜班', '00:00:00', '08:00:00');

INSERT INTO mm (sdmm, closemm, exitstmm, lsmm) VALUES (NULL, NULL, NULL, NULL);

INSERT INTO klx (klx) VALUES ('现金');
INSERT INTO klx (klx) VALUES ('优惠卡');
INSERT INTO klx (klx) VALUES ('现金优惠卡');
INSERT INTO klx (klx) VALUES ('现金卡');

INSERT INTO ztinfo (ct_dm, ct_name) VALUES ('01', '大厅');

-- Parameters: the rows that only come with the database, then every default row.
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '公司名称', '星光台球俱乐部', '打印在账单和报表抬头的名称');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '地址', '中山路1号', '打印在账单上的地址');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '电话', '0000-0000000', '打印在账单上的电话');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '灯光控制', '0', '0不使用灯光控制  1使用');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '打印机类型', '0', '0报表 1小票 2普通打印机 3小票和报表');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '账单是否预览', '1', '0不预览  1预览');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '存款口令', '888', '会员卡加款前输入的口令');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '打印时是否要选择打印机', '0', '0不选择  1选择');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '跨时段计费最低计费标准方式', '1', '0前段后段都使用最低计费标准  1前段使用最低计费标准 2 后段使用最低计费标准');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '不计费分钟数', '5', '少于5分钟不计费 则输入5 即可');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '会员卡号长度', '10', '设置会员卡号长度');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '会员押金金额', '50', '设置会员押金金额');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '结帐是否清除显示', '0', '设置结帐是否清除显示  0不清除 1为清除');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '报表是否使用结帐标记', '0', '报表是否使用结帐标记 0不使用 1使用');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '结算精度设置', '0', '结算精度设置 0元 1角 3分');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '提醒时间到达是否提示结帐', '0', '0不提示  1提示');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '是否自动备份数据库', '0', '0不自动备份  1 退出自动备份数据');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '2型打印机字号设置', '10', '选择2型打印机字号设置');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('st', '网格高度', '450', '设置显示网格高度');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('dk', '串口号设置', '1', '灯光控制器串口 1为COM1 2为COM2');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('dk', '输入缓冲区大小', '1024', '灯光控制器串口输入缓冲区大小');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('dk', '传输速率', '9600,n,8,1', '灯光控制器串口设置');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('dkq', '串口读卡器使用标记', '0', '0不使用， 1为使用');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('dkq', '读卡器串口号设置', '2', '1 为COM1 2为COM2');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('dkq', '读卡器传输速率', '1200,n,8,1', '1200,n,8,1');
INSERT INTO stcs (lx, sm, valuenr, tooltiptext) VALUES ('dkq', '读卡器输入缓冲区大小', '5', '设置读卡器读入缓冲大小 如6');

-- The standard tariff plan, and the eight tables of the hall with it assigned.
INSERT INTO jfbzfa (id, hybz, fhybz, kssj, jssj, zhao, name, lx) VALUES (NULL, 15, 20, '00:00:00', '08:00:00', 1, '标准方案1', '标准');
INSERT INTO jfbzfa (id, hybz, fhybz, kssj, jssj, zhao, name, lx) VALUES (NULL, 20, 30, '08:00:00', '18:00:00', 1, '标准方案1', '标准');
INSERT INTO jfbzfa (id, hybz, fhybz, kssj, jssj, zhao, name, lx) VALUES (NULL, 25, 35, '18:00:00', '23:59:59', 1, '标准方案1', '标准');

WITH RECURSIVE n(zhao) AS (SELECT 1 UNION ALL SELECT zhao + 1 FROM n WHERE zhao < 8)
INSERT INTO zhdy (zhao, mc, sybj, fwfl, tx, zxjffz, zdxffz, ktkh, point_h)
SELECT zhao, zhao || '号台', 0, 0, 0, 0, 0, NULL, NULL FROM n;

INSERT INTO jfbz (zhao, hybz, fhybz, kssj, jssj, jfdw, dwname)
SELECT z.zhao, p.hybz, p.fhybz, p.kssj, p.jssj, 1, '小时'
FROM zhdy z CROSS JOIN jfbzfa p WHERE p.name = '标准方案1' ORDER BY z.zhao, p.kssj;

-- Column dictionary of the member queries. 'hyxflj': the member accounts (conditions, grid and
-- report of the accumulated-consumption query). 'hyxf': the columns of the consumption detail
-- query; its start, end and time rows and its final widths of sfzh, je, yhm and rc are written
-- by the detail window itself the first time it opens, so they are not shipped. 'hyxftj': the
-- condition fields of the detail query, named so that the joined query resolves them.
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (10, 'hyxflj', '会员消费汇总', 'khao', '卡号', 'CHAR', 7, '1', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (20, 'hyxflj', '会员消费汇总', 'yhm', '姓名', 'CHAR', 5, '1', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (30, 'hyxflj', '会员消费汇总', 'xb', '性别', 'CHAR', 3, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (40, 'hyxflj', '会员消费汇总', 'klx', '卡类型', 'CHAR', 5, '1', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (50, 'hyxflj', '会员消费汇总', 'zt', '性质', 'CHAR', 3, '1', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (60, 'hyxflj', '会员消费汇总', 'zk', '折扣', 'NUME', 3, '1', '0', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (70, 'hyxflj', '会员消费汇总', 'yk', '余款', 'MON', 6, '1', '1', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (80, 'hyxflj', '会员消费汇总', 'js', '剩余机时', 'NUME', 5, '0', '0', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (90, 'hyxflj', '会员消费汇总', 'jslj', '累计机时', 'INT', 5, '1', '1', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (100, 'hyxflj', '会员消费汇总', 'jelj', '累计金额', 'MON', 6, '1', '1', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (110, 'hyxflj', '会员消费汇总', 'khrc', '开户日期', 'DATE', 6, '1', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (120, 'hyxflj', '会员消费汇总', 'yxrc', '有效日期', 'DATE', 6, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (130, 'hyxflj', '会员消费汇总', 'sfzh', '手机号', 'CHAR', 9, '0', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (140, 'hyxflj', '会员消费汇总', 'csrc', '出生日期', 'DATE', 6, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (150, 'hyxflj', '会员消费汇总', 'jbr', '经办人', 'CHAR', 4, '0', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (160, 'hyxflj', '会员消费汇总', 'bz', '备注', 'CHAR', 8, '0', '0', 'L');

INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (5, 'hyxf', '会员消费', 'id', '单号', 'NUME', 4, '0', '0', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (10, 'hyxf', '会员消费', 'khao', '卡号', 'CHAR', 7, '1', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (20, 'hyxf', '会员消费', 'yhm', '姓名', 'CHAR', 6, '1', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (25, 'hyxf', '会员消费', 'xb', '性别', 'CHAR', 3, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (30, 'hyxf', '会员消费', 'sfzh', '手机号', 'CHAR', 10, '0', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (35, 'hyxf', '会员消费', 'csrc', '出生日期', 'DATE', 6, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (55, 'hyxf', '会员消费', 'sc1', '计费时长', 'CHAR', 5, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (60, 'hyxf', '会员消费', 'dj', '单价', 'MON', 4, '1', '0', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (70, 'hyxf', '会员消费', 'je', '金额', 'MON', 6, '1', '0', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (80, 'hyxf', '会员消费', 'rc', '结帐日期', 'DATE', 8, '1', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (90, 'hyxf', '会员消费', 'czyname', '操作员', 'CHAR', 5, '1', '0', 'L');

INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (10, 'hyxftj', '会员消费', 'user_lb.khao', '卡号', 'CHAR', 7, '0', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (20, 'hyxftj', '会员消费', 'user_lb.yhm', '姓名', 'CHAR', 5, '0', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (30, 'hyxftj', '会员消费', 'waimxd.rc', '结帐日期', 'DATE', 6, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (40, 'hyxftj', '会员消费', 'waimxd.ksrc', '开始时间', 'DATE', 9, '0', '0', 'C');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (50, 'hyxftj', '会员消费', 'waimxd.je', '金额', 'NUME', 4, '0', '0', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (60, 'hyxftj', '会员消费', 'waimxd.zhao', '台号', 'NUME', 3, '0', '0', 'R');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (70, 'hyxftj', '会员消费', 'waimxd.czyname', '操作员', 'CHAR', 5, '0', '0', 'L');
INSERT INTO pr_codedict (xh, table_code, table_name, colm_code, colm_name, colm_type, colm_cd, can_show, sum_tag, colm_dq) VALUES (80, 'hyxftj', '会员消费', 'user_lb.klx', '卡类型', 'CHAR', 5, '0', '0', 'L');
