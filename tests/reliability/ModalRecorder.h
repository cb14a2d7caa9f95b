#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Closes every modal window that opens while it lives, first recording all
// the text it showed (title, labels, text boxes), so that a job which opens
// a box can neither hang the test nor hide what it told the user.
class ModalRecorder : public QObject {
public:
    ModalRecorder();

    // One entry per window closed: its texts joined by newlines.
    const QStringList& seen() const { return windows; }

private:
    void poll();

    QTimer timer;
    QStringList windows;
};
