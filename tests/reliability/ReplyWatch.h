#pragma once

#include <QObject>

// Counts the node replies that have been handed out, without access to the
// pages' clients: every client deletes its reply with deleteLater right
// after it has emitted the body, so the deferred deletion of a
// QNetworkReply marks one request finished and its page's handler run.
class ReplyWatch : public QObject {
public:
    ReplyWatch();
    ~ReplyWatch() override;

    int finished() const { return count; }
    // Runs the event loop until count replies have finished in all, or the
    // time is up; true when they have.
    bool waitFor(int total, int timeoutMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int count = 0;
};
