/*
 * A timer drives the polling, so it keeps running inside a dialog's own nested event loop and
 * handles one active modal window per tick.
 */
#include "ModalRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

ModalRecorder::ModalRecorder()
{
    connect(&timer, &QTimer::timeout, this, &ModalRecorder::poll);
    timer.start(20);
}

void ModalRecorder::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    // The title goes in even when empty, so a window without text still adds an entry.
    QStringList texts {modal->windowTitle()};
    for (const QLabel* label : modal->findChildren<QLabel*>())
        texts << label->text();
    for (const QLineEdit* edit : modal->findChildren<QLineEdit*>())
        texts << edit->text();
    for (const QTextEdit* edit : modal->findChildren<QTextEdit*>())
        texts << edit->toPlainText();
    for (const QPlainTextEdit* edit : modal->findChildren<QPlainTextEdit*>())
        texts << edit->toPlainText();
    windows << texts.join('\n');
    // Rejecting makes a blocked exec() return Rejected.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}
