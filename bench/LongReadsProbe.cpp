// One long read of ours in a fresh process, for its peak memory: the page
// set up and shown, the peak resident size reset to the size then (Linux's
// clear_refs), the read, and the growth of the peak over the size at the
// reset written, in KiB, with the JSON read in bytes, to the file
// FERROWICK_PROBE_OUT names. FERROWICK_PROBE_READ names the read: table or
// reply. The reply, or the fixture's rows, are made before the reset: they
// stand for what the node holds and sends.
#include "LongReads.h"
#include "LoopbackFixture.h"

#include <QApplication>
#include <QFile>

namespace {

long statusKiB(const QByteArray& field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).simplified().split(' ').value(0).toLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QByteArray read = qgetenv("FERROWICK_PROBE_READ");
    LoopbackFixture fixture(longReadAnswer);
    if (read == "table")
        longReadAnswer("/v1/chain/get_table_rows", "{}");
    else
        largeReply();
    bool reset = false;
    long before = -1;
    const auto starting = [&] {
        reset = resetPeak();
        before = statusKiB("VmRSS");
    };
    const LongRun figures =
        read == "table" ? allRowsOurs(fixture.port(), starting) : largeReplyOurs(largeReply(), starting);
    const long peak = statusKiB("VmHWM");
    QFile out(qEnvironmentVariable("FERROWICK_PROBE_OUT"));
    if (!figures.ok || !reset || before < 0 || peak < 0 || !out.open(QIODevice::WriteOnly))
        return 1;
    out.write(QByteArray::number(qlonglong(peak - before)) + ' ' + QByteArray::number(figures.jsonBytes) + '\n');
    return 0;
}
