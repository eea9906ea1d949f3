/*
 * Builds and drives the member card editor, in add mode for a new card or in edit mode for an
 * existing one. The constructor builds the widgets, registers the Enter steps for each box in a
 * FieldSet, then fills the form from loadMemberCard or newMemberCardForm; m_original holds the
 * edited card's number and is empty for a new card. Typed values go out through collect() to
 * saveMemberCard, which may rewrite some boxes, and a successful save emits cardSaved and starts a
 * new card. setButtons turns save, cancel and new on and off, and save() checks its own button, so
 * a cancelled new card cannot be saved until newCard runs.
 */
#include "membersgoods/ui/Form_hyzl_add.h"

#include "foundation/Clock.h"
#include "foundation/Messages.h"
#include "foundation/Outcome.h"
#include "foundation/Passwords.h"
#include "foundation/Session.h"
#include "foundation/ui/Dialogs.h"
#include "foundation/ui/FieldSet.h"
#include "foundation/ui/WindowActions.h"
#include "foundation/ui/WindowHost.h"
#include "foundation/ui/WindowKit.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velk {

namespace {

// Names box i after its slot in m_box, e.g. i = 3 gives "Txtzzd_3".
QString objectNameOf(int i) { return QStringLiteral("Txtzzd_%1").arg(i); }

// Tries book.wmf, then book.png, beside the executable and keeps the first that loads; if neither
// loads, the label is returned with no picture.
QLabel* picture(QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image1"));
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const char* name : {"book.wmf", "book.png"}) {
        const QPixmap pm(dir.filePath(QString::fromLatin1(name)));
        if (!pm.isNull()) {
            image->setPixmap(pm);
            break;
        }
    }
    return image;
}

} // namespace

// A non-empty khao asks for edit mode; m_editMode is cleared again below if that card cannot be
// loaded.
Form_hyzl_add::Form_hyzl_add(const QString& khao, QWidget* parent)
    : QWidget(parent), m_editMode(!khao.isEmpty())
{
    setObjectName(QStringLiteral("Form_hyzl_add"));
    setWindowTitle(m_editMode ? QStringLiteral("修改") : QStringLiteral("增加"));
    buildUi();
    // setupWalk uses the boxes and combos that buildUi creates, so buildUi must run first.
    setupWalk();

    // Card kinds in table order.
    m_kind->addItems(cardKinds());

    // Stays empty in add mode, and also when the requested card is not found, which puts the
    // editor into add mode on a fresh card.
    std::optional<MemberCardForm> card;
    if (m_editMode)
        card = loadMemberCard(khao);
    if (card) {
        // m_original is set before showForm because showForm reads it to decide whether the
        // password boxes get the keep-it placeholder.
        m_original = card->box[BoxKhao];
        showForm(*card);
        // The balance and hours belong to top-up and settlement.
        m_fields->setLocked(0, BoxKlx, false);
        m_fields->setLocked(BoxYk, BoxJs, true);
    } else {
        m_editMode = false;
        showForm(newMemberCardForm(true));
        m_fields->setLocked(0, BoxKlx, false);
    }
    // Locked boxes look locked.
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: palette(window); }"));
    // Save and cancel are on and new is off while a card is being entered.
    setButtons(true, true, false);
    m_box[BoxKhao]->setFocus();
}

// The dialog lives on the stack and the editor is its child, so both are destroyed when execDialog
// returns; the editor is built with an empty khao, so it is in add mode.
void Form_hyzl_add::runModal(QWidget* parent, const std::function<void()>& saved)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("Form_hyzl_add_dialog"));
    auto* editor = new Form_hyzl_add(QString(), &dialog);
    dialog.setWindowTitle(editor->windowTitle());
    auto* lay = new QVBoxLayout(&dialog);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(editor);
    // With no callback, cardSaved is left unconnected.
    if (saved)
        connect(editor, &Form_hyzl_add::cardSaved, &dialog, saved);
    execDialog(&dialog);
}

// Without a WindowHost the editor becomes its own top-level window that deletes itself on close.
Form_hyzl_add* Form_hyzl_add::openEdit(const QString& khao)
{
    WindowHost* host = WindowHost::instance();
    if (!host) {
        auto* w = new Form_hyzl_add(khao);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    // Only one editor is kept in the frame: an existing one, found by its object name, is brought
    // forward as it is, and khao is not loaded into it.
    if (QWidget* open = host->findSubWindow(QStringLiteral("Form_hyzl_add")))
        return qobject_cast<Form_hyzl_add*>(host->showSubWindow(open));
    QWidget* w = host->showSubWindow(new Form_hyzl_add(khao));
    CenterInMainWindow(w);
    return qobject_cast<Form_hyzl_add*>(w);
}

void Form_hyzl_add::buildUi()
{
    m_fields = new FieldSet(this);
    // The array is sized by CardBoxCount, so each box index has one column name; the fourth entry
    // is empty, so that box is added with no column.
    static const char* const columns[CardBoxCount] = {
        "khao", "yhm", "mm",  "",   "sfzh", "csrc", "zz",   "yk",    "js",  "zt",
        "yxrc", "zk",  "jbr", "bz", "klx",  "jelj", "djsj", "ct_dm", "jslj"};
    for (int i = 0; i < CardBoxCount; ++i) {
        m_box[i] = new QLineEdit(this);
        m_box[i]->setObjectName(objectNameOf(i));
        m_fields->add(m_box[i], QString::fromLatin1(columns[i]));
    }
    m_box[BoxMm]->setEchoMode(QLineEdit::Password);
    m_box[BoxMmAgain]->setEchoMode(QLineEdit::Password);
    // The password lengths below are set after limitToColumns, so they are the last lengths
    // applied to those two boxes.
    kit::limitToColumns(*m_fields, QStringLiteral("user_lb"));
    m_box[BoxMm]->setMaxLength(kCardPasswordMaxLength);
    m_box[BoxMmAgain]->setMaxLength(kCardPasswordMaxLength);
    m_box[BoxSfzh]->setToolTip(QStringLiteral("身份证号在15-18之间"));
    m_box[BoxZt]->setToolTip(QStringLiteral("1为 正常；2为 禁用； 3为挂失；4为透支"));
    m_box[BoxKlx]->setToolTip(QStringLiteral("1为 现金卡； 2为机时卡；3为包月卡"));
    // State and card kind are edited through the combos, and collect() overwrites these two boxes
    // from them; the two running totals are filled by the Enter steps for amount and hours.
    for (int i : {int(BoxZt), int(BoxKlx), int(BoxJelj), int(BoxJslj)})
        m_box[i]->hide();

    // Each combo is editable and filtered twice, on itself and on its line edit, because typed
    // keys go to the line edit; eventFilter needs both to catch Enter.
    auto combo = [this](const char* name, const QStringList& items) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->addItems(items);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        return c;
    };
    m_sex = combo("Combo1", {QStringLiteral("男"), QStringLiteral("女")});
    m_state = combo("Combozt", {QStringLiteral("正常"), QStringLiteral("禁用"),
                                QStringLiteral("挂失"), QStringLiteral("透支")});
    // Starts empty; the constructor fills it from cardKinds() after buildUi.
    m_kind = combo("Combklx", {});
    kit::limitToColumn(m_sex->lineEdit(), QStringLiteral("user_lb"), QStringLiteral("xb"));
    kit::limitToColumn(m_state->lineEdit(), QStringLiteral("user_lb"), QStringLiteral("zt"));
    kit::limitToColumn(m_kind->lineEdit(), QStringLiteral("user_lb"), QStringLiteral("klx"));
    m_member = new QCheckBox(QStringLiteral("空为非会员"), this);
    m_member->setObjectName(QStringLiteral("Check1"));

    m_dateButton = new QPushButton(QStringLiteral("..."), this);
    m_dateButton->setObjectName(QStringLiteral("Cmddate"));
    m_dateButton->setFixedWidth(32);
    connect(m_dateButton, &QPushButton::clicked, this, &Form_hyzl_add::toggleCalendar);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->hide();
    // Picking a day writes it through toDbDate and closes the calendar; the typed-date check in
    // setupWalk is not run here.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        m_box[BoxYxrc]->setText(toDbDate(d));
        m_calendar->hide();
    });

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    // Left half: labels in grid column 0 and widgets in column 1, one row each.
    const QList<QPair<const char*, QWidget*>> left = {
        {"卡  号", m_box[BoxKhao]}, {"姓  名", m_box[BoxYhm]},
        {"密  码", m_box[BoxMm]},   {"确认密码", m_box[BoxMmAgain]},
        {"手机号", m_box[BoxSfzh]}, {"出生日期", m_box[BoxCsrc]},
        {"性  别", m_sex},          {"住  址", m_box[BoxZz]}};
    for (int r = 0; r < left.size(); ++r) {
        grid->addWidget(label(left[r].first), r, 0);
        grid->addWidget(left[r].second, r, 1);
    }
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(2);
    dateRow->addWidget(m_box[BoxYxrc], 1);
    dateRow->addWidget(m_dateButton);
    // Right half: labels in grid column 2 and widgets in column 3; the nullptr entry marks the
    // validity-date row, which takes the box-plus-button layout instead.
    const QList<QPair<const char*, QWidget*>> right = {
        {"金  额", m_box[BoxYk]}, {"时  长", m_box[BoxJs]}, {"性  质", m_state},
        {"有效日期", nullptr},    {"折  扣", m_box[BoxZk]}, {"经办人", m_box[BoxJbr]},
        {"卡类型", m_kind},       {"会员类型", m_member}};
    for (int r = 0; r < right.size(); ++r) {
        grid->addWidget(label(right[r].first), r, 2);
        if (right[r].second)
            grid->addWidget(right[r].second, r, 3);
        else
            grid->addLayout(dateRow, r, 3);
    }
    // The remark row sits under the last left row and spans columns 1 to 3.
    grid->addWidget(label("备   注"), int(left.size()), 0);
    grid->addWidget(m_box[BoxBz], int(left.size()), 1, 1, 3);
    // Two boxes without a label or a column: they take notes that are not kept.
    grid->addWidget(m_box[BoxDjsj], int(left.size()) + 1, 1);
    grid->addWidget(m_box[BoxCtDm], int(left.size()) + 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* note = new QLabel(
        QStringLiteral("注意:会员卡如果为【现金卡】或【现金优惠卡】结帐时,只有球费从卡中递减，"
                       "会员如购商品则另外付费。"),
        this);
    note->setObjectName(QStringLiteral("Label1"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #a00000;"));

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_save = button("Command2", "保存(S)");
    m_cancel = button("Command3", "取消(&E)");
    m_new = button("Command4", "增加(&A)");
    m_quit = button("Command5", "退出(&Q)");
    connect(m_save, &QPushButton::clicked, this, &Form_hyzl_add::save);
    connect(m_cancel, &QPushButton::clicked, this, &Form_hyzl_add::cancel);
    connect(m_new, &QPushButton::clicked, this, &Form_hyzl_add::newCard);
    connect(m_quit, &QPushButton::clicked, this, [this] { closeOwnWindow(this); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_save, m_cancel, m_new, m_quit})
        buttons->addWidget(b);

    auto* top = new QHBoxLayout;
    top->addWidget(picture(this));
    top->addWidget(note, 1);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(grid);
    lay->addSpacing(6);
    lay->addLayout(buttons);
    resize(560, 380);
}

// Each Step holds a check that decides whether Enter may leave the box, the index of the next box,
// and an action; where the next index is -1, the action moves the focus to a widget outside m_box.
void Form_hyzl_add::setupWalk()
{
    using Step = FieldSet::Step;
    // to(w) makes an action that focuses w.
    auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    m_fields->setStep(BoxKhao, Step{[this] {
                                        // An empty card number fails with no message; a number
                                        // that is already taken fails with one.
                                        const QString k = m_box[BoxKhao]->text();
                                        if (k.isEmpty())
                                            return false;
                                        if (cardNumberFree(k))
                                            return true;
                                        Messages::critical(QStringLiteral("卡号重复,请重新输入！"));
                                        return false;
                                    },
                                    BoxYhm,
                                    {},
                                    false});
    m_fields->setStep(BoxYhm, Step{[this] {
                                       if (!m_box[BoxYhm]->text().isEmpty())
                                           return true;
                                       Messages::critical(QStringLiteral("用户姓名不能为空!"));
                                       return false;
                                   },
                                   BoxMm,
                                   {},
                                   false});
    m_fields->setStep(BoxMm, Step{{}, BoxMmAgain, {}, false});
    // Both boxes must be filled and equal; if either is empty, the step fails with no message and
    // the focus stays.
    m_fields->setStep(BoxMmAgain,
                      Step{[this] {
                               const QString a = m_box[BoxMm]->text();
                               const QString b = m_box[BoxMmAgain]->text();
                               if (a.isEmpty() || b.isEmpty())
                                   return false;
                               if (a == b)
                                   return true;
                               Messages::critical(QStringLiteral("密码输入错误，请重新输入！"));
                               return false;
                           },
                           BoxSfzh,
                           {},
                           false});
    m_fields->setStep(BoxSfzh, Step{{}, BoxCsrc, {}, false});
    // The birth date has no check; the action moves to the sex combo, whose Enter then goes to the
    // address box through eventFilter.
    m_fields->setStep(BoxCsrc, Step{{}, -1, to(m_sex), false});
    m_fields->setStep(BoxZz, Step{{}, BoxYk, {}, false});
    // The running totals start from the new card's amount and hours; an edited card keeps its own.
    m_fields->setStep(BoxYk, Step{{},
                                  BoxJs,
                                  [this] {
                                      // Only for a new card: typing 100 as the amount also sets
                                      // the money running total to 100.
                                      if (m_original.isEmpty())
                                          m_box[BoxJelj]->setText(m_box[BoxYk]->text());
                                  },
                                  false});
    m_fields->setStep(BoxJs, Step{{},
                                  -1,
                                  [this] {
                                      // Only for a new card, the hours total starts equal to the
                                      // hours typed; the focus then goes to the state combo.
                                      if (m_original.isEmpty())
                                          m_box[BoxJslj]->setText(m_box[BoxJs]->text());
                                      m_state->setFocus();
                                  },
                                  false});
    // The state box is hidden behind its combo; its check always fails, so Enter never walks on
    // from it.
    m_fields->setStep(BoxZt, Step{[] { return false; }, -1, {}, false});
    m_fields->setStep(BoxYxrc, Step{[this] {
                                        const QString t = m_box[BoxYxrc]->text();
                                        // The validity date may be left blank.
                                        if (t.isEmpty())
                                            return true;
                                        const auto d = parseTypedDate(t);
                                        if (!d) {
                                            Messages::exclamation(QStringLiteral(
                                                "会员卡有效日期格式错误，请输入年-月-日 格式 ！"));
                                            return false;
                                        }
                                        // The date must be strictly later than today; today itself
                                        // is rejected.
                                        if (*d > Clock::today())
                                            return true;
                                        Messages::critical(QStringLiteral("日期必须大天当前日期"));
                                        return false;
                                    },
                                    BoxZk,
                                    {},
                                    false});
    m_fields->setStep(BoxZk, Step{{}, BoxJbr, {}, false});
    m_fields->setStep(BoxJbr, Step{{}, BoxBz, {}, false});
    // After the remark the focus goes to the card-kind combo, whose Enter moves on to the save
    // button.
    m_fields->setStep(BoxBz, Step{{}, -1, to(m_kind), false});
}

// Forwards to the FieldSet, which holds the steps registered in setupWalk.
void Form_hyzl_add::enter(int i) { m_fields->enter(i); }

bool Form_hyzl_add::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Where Enter in each combo sends the focus: sex to address, state to validity date,
            // kind to save.
            const struct {
                QComboBox* combo;
                QWidget* next;
            } walk[] = {{m_sex, m_box[BoxZz]}, {m_state, m_box[BoxYxrc]}, {m_kind, m_save}};
            for (const auto& w : walk)
                if (watched == w.combo || watched == w.combo->lineEdit()) {
                    w.next->setFocus();
                    // Consuming the Enter keeps it from reaching the combo itself.
                    return true;
                }
        }
    }
    // Other keys, and Enter in objects not in the table, go on as usual.
    return QWidget::eventFilter(watched, event);
}

// The hidden state and kind boxes get their text too, but the combos are what the user sees and
// what collect() reads back.
void Form_hyzl_add::showForm(const MemberCardForm& form)
{
    for (int i = 0; i < CardBoxCount; ++i)
        if (i != BoxDjsj && i != BoxCtDm) // never bound: they keep what was typed
            m_box[i]->setText(form.box[i]);
    m_sex->setCurrentText(form.xb);
    m_state->setCurrentText(form.box[BoxZt]);
    m_kind->setCurrentText(form.box[BoxKlx]);
    m_member->setChecked(form.hybj);
    // An edited card's password is not shown: an empty box keeps it.
    const QString keep = m_original.isEmpty() ? QString() : QStringLiteral("不修改请留空");
    m_box[BoxMm]->setPlaceholderText(keep);
    m_box[BoxMmAgain]->setPlaceholderText(keep);
}

// Reads every box, hidden and unbound ones included, then replaces state and kind with the combo
// texts, so the combos win over the hidden boxes.
MemberCardForm Form_hyzl_add::collect() const
{
    MemberCardForm f;
    for (int i = 0; i < CardBoxCount; ++i)
        f.box[i] = m_box[i]->text();
    f.box[BoxZt] = m_state->currentText();
    f.box[BoxKlx] = m_kind->currentText();
    f.xb = m_sex->currentText();
    f.hybj = m_member->isChecked();
    return f;
}

void Form_hyzl_add::setButtons(bool save, bool cancel, bool add)
{
    m_save->setEnabled(save);
    m_cancel->setEnabled(cancel);
    m_new->setEnabled(add);
}

void Form_hyzl_add::save()
{
    // save() is public and can be called while its button is off, for example after a cancelled
    // new card; this check makes such a call do nothing.
    if (!m_save->isEnabled())
        return;
    MemberCardForm form = collect();
    // The typed form and the original number are passed with the session's yyDate and czyName.
    const CardSaveResult r = saveMemberCard(form, m_original, session().yyDate, session().czyName);
    // The checks may have filled in a 0 or emptied a box that is not a number.
    for (int i : {int(BoxKhao), int(BoxYk), int(BoxJs), int(BoxZk)})
        m_box[i]->setText(form.box[i]);
    if (!r.outcome.isOk()) {
        showOutcome(r.outcome);
        // r.box names the box that failed; a negative value means there is no box to point at.
        if (r.box >= 0)
            m_box[r.box]->setFocus();
        return;
    }
    emit cardSaved();
    // Every successful save, add or edit, moves on to a blank new card, so an edit ends in add
    // mode.
    newCard();
    m_box[BoxKhao]->setFocus();
}

void Form_hyzl_add::cancel()
{
    // When editing, the stored card is reloaded and cancel goes off; if the card cannot be loaded,
    // the boxes keep what was typed.
    if (!m_original.isEmpty()) {
        // The edited card as stored; it can still be saved again.
        if (const auto card = loadMemberCard(m_original))
            showForm(*card);
        setButtons(true, false, true);
        return;
    }
    // The new card is dropped: nothing is left to save until the next new card.
    MemberCardForm empty;
    showForm(empty);
    // Only new stays on, and save() refuses to run until newCard turns saving back on.
    setButtons(false, false, true);
}

// Clearing m_original puts the editor in add mode, so showForm drops the password placeholder and
// the amount and hours steps fill the running totals again.
void Form_hyzl_add::newCard()
{
    m_original.clear();
    showForm(newMemberCardForm(false));
    setButtons(true, true, false);
}

void Form_hyzl_add::toggleCalendar()
{
    if (m_calendar->isVisible()) {
        m_calendar->hide();
        return;
    }
    // The calendar opens on the typed date when it parses, else on today.
    const auto typed = parseTypedDate(m_box[BoxYxrc]->text());
    m_calendar->setSelectedDate(typed ? *typed : Clock::today());
    m_calendar->adjustSize();
    const QPoint below = m_box[BoxYxrc]->mapTo(this, QPoint(0, m_box[BoxYxrc]->height()));
    // Clamps x so the calendar stays inside the editor: with width 560, calendar width 250 and the
    // box at x 400, x becomes min(400, 310) = 310; a calendar wider than the editor is pinned at
    // 0.
    const int x = qMax(0, qMin(below.x(), width() - m_calendar->width()));
    m_calendar->move(x, below.y());
    // The calendar is a child laid over the form outside any layout, so it is raised above the
    // boxes it covers.
    m_calendar->raise();
    m_calendar->show();
}

} // namespace velk
