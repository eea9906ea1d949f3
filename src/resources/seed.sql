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
