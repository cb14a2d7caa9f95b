/*
 * Answers modal windows while the code that opened them is blocked in their event loop. A 10 ms
 * timer looks for the active modal window and hands it to the next queued handler, so handlers
 * must be queued in the order the windows will appear. A window that finds the queue empty is
 * noted as a stray and closed, so the blocked caller can go on.
 */
#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>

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
    if (!modal || answered.contains(modal))
        return;
    answered.append(modal);
    if (handlers.isEmpty()) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        strays << modal->windowTitle() + ": " + (box ? box->text() : modal->metaObject()->className());
        QTimer::singleShot(0, modal, &QWidget::close);
        return;
    }
    handlers.dequeue()(modal);
}

ModalScript::Handler answerBox(QList<SeenBox>* seen)
{
    return [seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            seen->append({QMessageBox::NoIcon, modal->windowTitle(), modal->metaObject()->className(), true, {}});
            // The close waits for the event loop, after the handler has returned.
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
        // Closing the window keeps a missing button from blocking the case.
        QTimer::singleShot(0, window, &QWidget::close);
        return;
    }
    QTimer::singleShot(0, button, &QAbstractButton::click);
}
