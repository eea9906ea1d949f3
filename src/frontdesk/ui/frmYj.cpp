/*
 * Configures the shared table-value dialog for deposits, saving the typed amount as
 * TableValue::Deposit, with deposit captions, help and confirmation texts.
 */
#include "frontdesk/ui/frmYj.h"

namespace velk {

frmYj::frmYj(const QString& table, const QString& deposit, QWidget* parent)
    : TableValueDialog(
          {QStringLiteral("客人押金录入"), QStringLiteral("客人押金金额"),
           QStringLiteral("先管理窗口点击任意使用台位，再点击【押金】按钮或从菜单选择，"
                          "然后输入客人交纳的金额，点击【保存】。 "
                          "注意：系统最小押金到元。不支持角分。"),
           TableValue::Deposit, QStringLiteral(" 号桌的客人的押金  "),
           QStringLiteral("  已保存。")},
          table, deposit, parent)
{
    setObjectName(QStringLiteral("frmYj"));
}

} // namespace velk
