#pragma once

#include "Jobs/HistorySources.h"

#include <QByteArray>
#include <QString>

#include <optional>

// How a history source took a request: it answered (a 2xx reply in its
// shape); it is not there (connection failure, 404, or a reply that is
// neither its shape nor an error), so the next source is tried; or it is
// there and failed (an error reply), which ends the search.
enum class SourceAnswer { Answered, Absent, Failed };

struct SourceOutcome {
    SourceAnswer answer = SourceAnswer::Absent;
    // Why it is absent or failed, in words a page can show.
    QString reason;
    HistoryPage page;
};

// status 0 means no HTTP reply came. A stopped read ends early with a
// partial outcome that nobody wants. page is of pageSize actions.
SourceOutcome judgeSourceReply(HistorySource source, int status, const QByteArray& body, int page,
    const StopToken& stop = StopToken(), int pageSize = historyPageSize);
