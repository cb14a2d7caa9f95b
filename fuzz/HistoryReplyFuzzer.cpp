// Any reply body from any history source, under the HTTP status and page
// the first two bytes give. A reply judged answered holds a page of at most
// a page of rows, and the servants it lists are each listed once.

#include "Jobs/SourceReply.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {
const HistorySource sources[] = {HistorySource::HyperionV2Actions, HistorySource::HyperionV1Actions,
    HistorySource::AccountHistoryTransactions, HistorySource::NodeAuthorizers,
    HistorySource::HyperionControlledAccounts, HistorySource::AccountHistoryControlledAccounts};
const int statuses[] = {0, 200, 202, 400, 404, 500};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int status = statuses[data[0] % 6];
    const int page = data[1] % 4;
    const QByteArray body(reinterpret_cast<const char*>(data) + 2, int(size) - 2);
    for (const HistorySource source : sources) {
        const SourceOutcome outcome = judgeSourceReply(source, status, body, page);
        if (outcome.answer != SourceAnswer::Answered) {
            if (outcome.reason.isEmpty())
                abort();
            continue;
        }
        if (source == HistorySource::NodeAuthorizers &&
            QSet<QString>(outcome.page.servants.begin(), outcome.page.servants.end()).size() !=
                outcome.page.servants.size())
            abort();
        if (source == HistorySource::AccountHistoryTransactions && outcome.page.actions.size() > historyPageSize)
            abort();
    }
    return 0;
}
