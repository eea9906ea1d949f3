// The front desk's wired commands: one block per menu entry or toolbar button. An entry without
// a setCommand line here stays disabled (its window or command is not built yet). Keep one
// block per entry, separated by a blank line, so that each entry is wired on its own lines.

#include "frontdesk/ui/Form_menu.h"

#include "charging/ui/Form_whdy.h"
#include "charging/ui/FrmsFbz.h"
#include "charging/ui/FrmsFbzFA.h"
#include "foundation/Maintenance.h"
#include "foundation/ui/FrmClearData.h"
#include "foundation/ui/Frm_czy_setup.h"
#include "foundation/ui/Frm_czyrz.h"
#include "foundation/ui/Frm_pathset.h"
#include "foundation/ui/FrmstcsSET.h"
#include "foundation/ui/frmAbout.h"
#include "foundation/ui/frm_czy_password.h"
#include "membersgoods/ui/Form_hyzl.h"
#include "membersgoods/ui/Form_spbmdy.h"
#include "membersgoods/ui/Form_spgl.h"
#include "reports/ui/Form_dtrb.h"
#include "reports/ui/Form_rb.h"
#include "reports/ui/Form_sfjcJs.h"
#include "reports/ui/Form_yyfx.h"
#include "reports/ui/FrmHYxfFind.h"
#include "reports/ui/FrmHYxfHz.h"

namespace velk {

void Form_menu::wireCommands()
{
    // Toolbar "js" (and "&1.台位计时"): open the current table.
    setCommand(QStringLiteral("js"), [this] { jsTable(); });

    // Toolbar "jz" (and "&2.台位结帐"): settle the current table.
    setCommand(QStringLiteral("jz"), [this] { jzTable(); });

    // Toolbar "zhuantai" (and "&3.转    台"): the transfer panel FZt.
    setCommand(QStringLiteral("zhuantai"), [this] { ShowTransferPanel(); });

    // Toolbar "Xs": spgl_mode "zc", then the goods voucher window Form_spgl.
    setCommand(QStringLiteral("Xs"), [this] { Form_spgl::openSale(currentTable()); });

    // Toolbar "Sd": the lock screen Formstop (modeless; nothing else can be used meanwhile).
    setCommand(QStringLiteral("Sd"), [this] { lockDesk(); });

    // Toolbar "Refh" (and "&4.刷新台位状态"): refresh the whole board.
    setCommand(QStringLiteral("Refh"), [this] { usersubGridStar(); });

    // Toolbar "Showtp" (and "&5.显示背景图"): the picture panel.
    setCommand(QStringLiteral("Showtp"), [this] { togglePicture(); });

    // Toolbar "tx": frmTX (modal) when the table is in use.
    setCommand(QStringLiteral("tx"), [this] {
        if (currentTableInUse())
            showFrmTX();
    });

    // Toolbar "yj": frmYj (modal) when the table is in use.
    setCommand(QStringLiteral("yj"), [this] {
        if (currentTableInUse())
            showFrmYj();
    });

    // Toolbar "hh" (and "&9.台位互换"): frmzt (modal) when the table is in use.
    setCommand(QStringLiteral("hh"), [this] {
        if (currentTableInUse())
            showFrmzt();
    });

    // mset_1 "&1.锁定计算机": the lock screen Formstop.
    setCommand(QStringLiteral("mset_1"), [this] { lockDesk(); });

    // mset_2 "&2.台位设置" (zhda B): Form_whdy.
    setCommand(QStringLiteral("mset_2"), [] { Form_whdy::open(); });

    // mset_3 "&3.换    班": the login again; the previous operator's windows close.
    setCommand(QStringLiteral("mset_3"), [this] { relogin(); });

    // mset_4 "&4.台位时段收费标准设置" (zhda C): FrmsFbz.
    setCommand(QStringLiteral("mset_4"), [] { FrmsFbz::open(); });

    // mset_5 "&5.系统参数设置" (zhda E): FrmstcsSET.
    setCommand(QStringLiteral("mset_5"), [] { FrmstcsSET::open(); });

    // mset_6 "&6.清空历史数据" (zhda D): FrmClearData.
    setCommand(QStringLiteral("mset_6"), [] { FrmClearData::open(); });

    // mset_8 "&8.计费方案设定" (zhda F): FrmsFbzFA.
    setCommand(QStringLiteral("mset_8"), [] { FrmsFbzFA::open(); });

    // mset_9 "&9.选择数据库位置": Frm_pathset (modal).
    setCommand(QStringLiteral("mset_9"), [this] { Frm_pathset::open(this); });

    // mset_A "&A.数 据 库 备 份": BackupDatabase.
    setCommand(QStringLiteral("mset_A"), [] { showOutcome(BackupDatabase()); });

    // mset_exit "退出系统": closes the main frame, which asks first.
    setCommand(QStringLiteral("mset_exit"), [this] { exitSystem(); });

    // gl_1 "&1.会员登记" (zhda A): Form_hyzl.
    setCommand(QStringLiteral("gl_1"), [] { Form_hyzl::open(); });

    // menu_yygl_7 "&7.客人提醒": frmTX (modal), whether the table is in use or not.
    setCommand(QStringLiteral("menu_yygl_7"), [this] { showFrmTX(); });

    // menu_yygl_8 "&8.客人押金录入": frmYj (modal), whether the table is in use or not.
    setCommand(QStringLiteral("menu_yygl_8"), [this] { showFrmYj(); });

    // spgl_1 "&1.商品类别设置" (fjda A): Form_spbmdy.
    setCommand(QStringLiteral("spgl_1"), [] { Form_spbmdy::open(); });

    // spgl_2 "&2.商品进货" (fjda B): spgl_mode "sr", then Form_spgl.
    setCommand(QStringLiteral("spgl_2"), [] { Form_spgl::open(QStringLiteral("sr")); });

    // spgl_3 "&3.商品销售" (fjda C): spgl_mode "zc", then Form_spgl.
    setCommand(QStringLiteral("spgl_3"), [] { Form_spgl::open(QStringLiteral("zc")); });

    // spgl_4 "&4.商品盘点": Form_sfjcJs.
    setCommand(QStringLiteral("spgl_4"), [] { Form_sfjcJs::open(); });

    // find_1 "&1.当前班次营业报告" (xtgl A): Form_dtrb.
    setCommand(QStringLiteral("find_1"), [] { Form_dtrb::open(); });

    // find_2 "&2.当日营业报告" (xtgl B): Form_rb.
    setCommand(QStringLiteral("find_2"), [] { Form_rb::open(); });

    // find_3 "&3.营业收入统计" (xtgl C): Form_yyfx.
    setCommand(QStringLiteral("find_3"), [] { Form_yyfx::open(); });

    // find_4 "&4.商品销售统计" (xtgl D): Form_yyfxsp.
    setCommand(QStringLiteral("find_4"), [] { Form_yyfxsp::open(); });

    // find_5 "&5.会员消费明细": FrmHYxfFind.
    setCommand(QStringLiteral("find_5"), [] { FrmHYxfFind::open(); });

    // find_6 "&6.会员消费汇总": FrmHYxfHz.
    setCommand(QStringLiteral("find_6"), [] { FrmHYxfHz::open(); });

    // czygl_1 "&1.操作员设置" (zwcl A): Frm_czy_setup.
    setCommand(QStringLiteral("czygl_1"), [] { Frm_czy_setup::open(); });

    // czygl_2 "&2.操作员口令变更": frm_czy_password.
    setCommand(QStringLiteral("czygl_2"), [] { frm_czy_password::open(); });

    // czygl_3 "&3.操员日志" (zwcl B): Frm_czyrz.
    setCommand(QStringLiteral("czygl_3"), [] { Frm_czyrz::open(); });

    // help_1, help_2, help_3: the program's help file, as F1 opens it.
    setCommand(QStringLiteral("help_1"), [this] { openHelp(); });

    setCommand(QStringLiteral("help_2"), [this] { openHelp(); });

    setCommand(QStringLiteral("help_3"), [this] { openHelp(); });

    // help_about: the about window frmAbout.
    setCommand(QStringLiteral("help_about"), [] { frmAbout::open(); });
}

} // namespace velk
