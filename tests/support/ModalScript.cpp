/*
 * Polls for the active modal widget every 10 ms, from the event loop that the modal window itself
 * runs. A window not met before goes to the next queued handler, or is recorded and closed when
 * the queue is empty. The free functions supply handlers' work: they read the window at once, but
 * put off the closing click to a later turn of the loop.
 */
#include "support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QString textsOf(const QWidget* window)
{
    QStringList texts {window->windowTitle()};
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
        texts << edit->text();
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own search.
    for (const QTextEdit* edit : window->findChildren<QTextEdit*>())
        texts << edit->toPlainText();
    for (const QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>())
        texts << edit->toPlainText();
    return texts.join('\n');
}

} // namespace

ModalScript::ModalScript()
{
    connect(&timer, &QTimer::timeout, this, &ModalScript::poll);
    timer.start(10);
}

ModalScript::~ModalScript()
{
    timer.stop();
}

void ModalScript::then(Handler handler)
{
    handlers.enqueue(std::move(handler));
}

void ModalScript::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The list holds QPointers, so a destroyed window's entry turns null and a new window at the
    // same address still counts as new.
    if (!modal || answered.contains(modal))
        return;
    if (handlers.isEmpty()) {
        // Closed at once, so not kept: the same window shown again is a
        // stray again.
        strays << textsOf(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // Noted before the handler runs: its click is only queued, so the window may still be active
    // at the next poll, which must not spend another handler on it.
    answered.append(modal);
    handlers.dequeue()(modal);
}

// The handler writes through seen whenever the window appears, so the list must outlive the
// script. A window that is no message box is recorded with its class name as the text, then
// closed.
ModalScript::Handler answerBox(QList<SeenBox>* seen)
{
    return [seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            seen->append({QMessageBox::NoIcon, modal->windowTitle(), modal->metaObject()->className(), true, {}});
            QTimer::singleShot(0, modal, &QWidget::close);
            return;
        }
        seen->append(
            {box->icon(), box->windowTitle(), box->text(), box->parentWidget() != nullptr, box->standardButtons()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTimer::singleShot(0, ok, &QAbstractButton::click);
        else
            QTimer::singleShot(0, box, &QWidget::close);
    };
}

void clickLater(QWidget* window, const char* buttonName)
{
    auto* button = window->findChild<QAbstractButton*>(buttonName);
    if (!button) {
        qWarning("no button %s in %s", buttonName, qPrintable(window->objectName()));
        QTimer::singleShot(0, window, &QWidget::close);
        return;
    }
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

void chooseFileLater(QWidget* dialog, const QString& path)
{
    auto* chooser = qobject_cast<QFileDialog*>(dialog);
    // Found in Qt's own file dialog; a native one has no such child.
    auto* nameBox = chooser ? chooser->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!nameBox) {
        qWarning("%s is no file dialog with a name box", dialog->metaObject()->className());
        QTimer::singleShot(0, dialog, &QWidget::close);
        return;
    }
    // Owned by the dialog, so the retries end when it is destroyed; until then a hidden dialog is
    // left alone.
    auto* retry = new QTimer(chooser);
    QObject::connect(retry, &QTimer::timeout, chooser, [chooser, nameBox, path] {
        if (!chooser->isVisible())
            return;
        nameBox->setText(path);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast.
        static_cast<QDialog*>(chooser)->accept();
    });
    retry->start(20);
}
