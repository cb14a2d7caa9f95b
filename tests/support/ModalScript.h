#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal windows that a click opens, one handler per window, in
// the order they appear. A modal window with no handler left is recorded as
// unexpected, with all the text it showed, and closed: a stray box can
// neither hang the test nor hide what it told the user. With no handlers at
// all, a script closes every window that opens while it lives.
// One script at a time: two would both answer the same window.
class ModalScript : public QObject {
public:
    using Handler = std::function<void(QWidget*)>;

    ModalScript();
    ~ModalScript() override;

    void then(Handler handler);
    bool finished() const { return handlers.isEmpty(); }
    // One entry per window closed unanswered: its title, labels and text
    // boxes, joined by newlines.
    QStringList unexpected() const { return strays; }

private:
    void poll();

    QTimer timer;
    QQueue<Handler> handlers;
    // Every window answered so far: a dialog that opened a box becomes the
    // active modal widget again once the box closes, and is not new then.
    QList<QPointer<QWidget>> answered;
    QStringList strays;
};

// What a message box showed, taken before it is answered.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    bool hasParent = true;
    QMessageBox::StandardButtons buttons;
};

// Handlers for the common answers. The click is queued so that it runs from
// the event loop: a box it opens in turn is then answered by the next handler.
ModalScript::Handler answerBox(QList<SeenBox>* seen);
void clickLater(QWidget* window, const char* buttonName);
// Types the file's path into a file dialog's name box and accepts it, again
// each few milliseconds until the dialog has closed. selectFile would not
// do: it leaves the name box alone once the box has the focus, which it may
// or may not have yet, and the dialog then accepts nothing.
void chooseFileLater(QWidget* dialog, const QString& path);
