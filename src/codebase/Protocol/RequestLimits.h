#pragma once

#include <QtGlobal>

// How long and how large one request to the node may grow. A node that
// stops sending is ended by the inactivity timeout, one that trickles a byte
// at a time by the deadline, one that streams without end by the size cap.
// The pages hand these down from the settings; tests shorten them.
struct RequestLimits {
    static constexpr int defaultInactivityMs = 30000;
    static constexpr int defaultDeadlineMs = 120000;
    static constexpr qint64 defaultMaxReplyBytes = qint64(64) * 1024 * 1024;

    int inactivityMs = defaultInactivityMs;
    int deadlineMs = defaultDeadlineMs;
    qint64 maxReplyBytes = defaultMaxReplyBytes;
};
