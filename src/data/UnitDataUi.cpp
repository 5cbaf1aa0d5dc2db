/*
 * Implements TMessageBoxDialogs with Qt's standard message and file dialogs, each parented to the
 * active window so it opens over it. Also provides helpers that check line edits and fill a pair
 * of combo boxes from the database. The edit checks report problems through ShowInfo, then either
 * move the focus to the edit or clear it, and FillModelCombo reads its rows through OpenQuery.
 */
#include "data/UnitDataUi.h"

#include "data/DbStatements.h"
#include "optimizer/NumText.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"信息提示"_s;

// This can be null when no window of the application is active, and the box then has no parent.
QWidget* Parent()
{
    return QApplication::activeWindow();
}

} // namespace

void TMessageBoxDialogs::Info(const QString& message)
{
    QMessageBox::information(Parent(), Caption, message, QMessageBox::Ok);
}

bool TMessageBoxDialogs::Ask(const QString& message)
{
    QMessageBox box(QMessageBox::Information, Caption, message, QMessageBox::Ok | QMessageBox::Cancel, Parent());
    // Only the OK button gives true; any other way of closing the box gives false.
    return box.exec() == QMessageBox::Ok;
}

void TMessageBoxDialogs::Error(const QString& message)
{
    // The title is the application's display name instead of the shared information caption.
    QMessageBox::critical(Parent(), QApplication::applicationDisplayName(), message, QMessageBox::Ok);
}

QString TMessageBoxDialogs::OpenFileName(const QString& filter)
{
    QFileDialog dialog(Parent());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    // A cancelled dialog gives an empty string.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
}

QString TMessageBoxDialogs::SaveFileName(const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(Parent());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    // The default suffix is added when the typed name has none.
    dialog.setDefaultSuffix(defaultSuffix);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
}

QString TMessageBoxDialogs::FolderName(const QString& start)
{
    // A cancelled dialog gives an empty string.
    return QFileDialog::getExistingDirectory(Parent(), QString(), start);
}

// True means the edit is empty and the message was shown. Text made only of spaces counts as
// empty.
bool IsEditEmpty(QLineEdit* edit, const QString& message)
{
    if (!edit->text().trimmed().isEmpty())
        return false;
    ShowInfo(message);
    edit->setFocus();
    return true;
}

bool IsEditNumber(QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    // Empty text gives false without a message, leaving that report to IsEditEmpty.
    if (text.isEmpty())
        return false;
    if (TextToFloat(text.toStdString()))
        return true;
    edit->clear();
    ShowInfo(u"数字非法！"_s);
    return false;
}

// Both combos are filled in step, so item i of names matches item i of ids. If the query fails,
// both stay empty.
void FillModelCombo(QComboBox* names, QComboBox* ids)
{
    const auto q = OpenQuery(DbStatements::LabelModelSelect);
    names->clear();
    ids->clear();
    while (q->isActive() && q->next()) {
        names->addItem(FieldText(*q, "mdName"));
        ids->addItem(FieldText(*q, "mdID"));
    }
}
