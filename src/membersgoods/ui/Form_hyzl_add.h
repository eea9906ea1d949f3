#pragma once
#include "membersgoods/MemberAccounts.h"

#include <QWidget>
#include <array>
#include <functional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace velk {

class FieldSet;

// The card editor: issues new cards one after another, or edits the selected card with its
// balance and hours locked.
class Form_hyzl_add : public QWidget {
    Q_OBJECT
public:
    // khao empty: add mode, on a new card; else edit mode, on that card.
    explicit Form_hyzl_add(const QString& khao = QString(), QWidget* parent = nullptr);

    // Add mode: the editor as a modal dialog; returns when it is closed.
    static void runModal(QWidget* parent, const std::function<void()>& saved = {});
    // Edit mode: the editor modeless in the main frame (an open one comes to the front).
    static Form_hyzl_add* openEdit(const QString& khao);

    QLineEdit* box(int i) const { return m_box[i]; }
    // Enter in box i, as the key does.
    void enter(int i);
    void save();    // Command2
    void cancel();  // Command3
    void newCard(); // Command4
    // The number of the card being edited; empty for a new card.
    QString original() const { return m_original; }

signals:
    // A card was stored: the list reads itself again.
    void cardSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void setupWalk();
    void showForm(const MemberCardForm& form);
    MemberCardForm collect() const;
    void setButtons(bool save, bool cancel, bool add);
    void toggleCalendar();

    bool m_editMode = false;
    QString m_original;
    std::array<QLineEdit*, CardBoxCount> m_box{};
    FieldSet* m_fields = nullptr;
    QComboBox* m_sex = nullptr;   // Combo1
    QComboBox* m_state = nullptr; // Combozt
    QComboBox* m_kind = nullptr;  // Combklx
    QCheckBox* m_member = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_dateButton = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_quit = nullptr;
};

} // namespace velk
