/*
 * Sends requests to a node and reports each outcome through responseData, with failure, sentWhole
 * and replyWhole set just before the signal. Every request passes through track, which keeps a
 * Transfer for it and gathers its body as it arrives. A transfer ends by finishing, by passing the
 * size cap or by reaching its deadline, and all three meet in conclude, which forgets the transfer
 * and emits once. abort drops transfers without a signal. The endpoint methods at the end only
 * choose a path and a way to post.
 */
#include "Protocol/HttpClient.h"

#include "Protocol/EndpointPaths.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstring>

// What one request has brought so far, and the clock it must finish by.
// The timer is the reply's child, so it goes with the reply.
struct HttpClient::Transfer {
    QByteArray body;
    QTimer* deadline = nullptr;
    // Set once uploadProgress reports the last byte of the body; a request with an empty body
    // leaves it false.
    bool sentWhole = false;
};

namespace {

// A body that can be read once: asked to start over for a second copy, it
// cannot, and Qt ends the reply (ContentReSendError) instead of sending it
// again.
class ReadOnceBody : public QIODevice {
public:
    explicit ReadOnceBody(const QByteArray& bytes)
        : bytes(bytes)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool atEnd() const override { return position >= bytes.size(); }
    // The base class may hold bytes it has already read ahead, so its own count is added to what
    // is left here.
    qint64 bytesAvailable() const override { return bytes.size() - position + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        // Clamped to what remains, so the copy can't run past the end of bytes; once all is read
        // the count is 0.
        const qint64 count = qMin(most, qint64(bytes.size()) - position);
        memcpy(data, bytes.constData() + position, size_t(count));
        position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray bytes;
    qint64 position = 0;
};

} // namespace

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient()
{
    abort();
}

QNetworkRequest HttpClient::prepared(const QString& url)
{
    QNetworkRequest request;
    request.setUrl(QUrl(url, QUrl::TolerantMode));
    // This limit is on silence and starts again whenever bytes move. The deadline timer in track
    // limits the whole transfer, so a node that trickles data is still ended.
    request.setTransferTimeout(limits.inactivityMs);
    return request;
}

void HttpClient::track(QNetworkReply* sent)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->deadline = new QTimer(sent);
    transfer->deadline->setSingleShot(true);
    connect(transfer->deadline, &QTimer::timeout, this, [this, sent] {
        // A node that sent nothing by the deadline timed out; one that is
        // still sending was reached and is too slow.
        const auto found = transfers.find(sent);
        // Silent means that neither a body byte nor a status line has come. Headers alone already
        // count as having reached the node.
        const bool silent = found != transfers.end() && found->second->body.isEmpty() &&
            !sent->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        const QString url = sent->url().toString();
        endEarly(sent,
            silent ? noReplyReason(url, QNetworkReply::TimeoutError, QString(), 0, limits.deadlineMs)
                   : QString("%1 did not finish within the deadline of %2 s: the request was ended")
                         .arg(url, QString::number(limits.deadlineMs / 1000.0)));
    });
    transfer->deadline->start(limits.deadlineMs);
    // The Transfer lives on the heap, so this pointer stays good when its owner moves into the map
    // below. forget erases the Transfer and drops this connection together.
    Transfer* tracked = transfer.get();
    connect(sent, &QNetworkReply::uploadProgress, this, [tracked](qint64 done, qint64 total) {
        if (total > 0 && done == total)
            tracked->sentWhole = true;
    });
    transfers[sent] = std::move(transfer);
    connect(sent, &QNetworkReply::readyRead, this, [this, sent] { readSome(sent); });
    connect(sent, &QNetworkReply::finished, this, &HttpClient::slotReadAll);
}

// The body is gathered here as it comes, so that a reply past the cap is
// ended before it is held whole.
void HttpClient::readSome(QNetworkReply* sent)
{
    // A reply that is no longer in the map has been concluded already, and its late signals are
    // ignored.
    const auto found = transfers.find(sent);
    if (found == transfers.end())
        return;
    QByteArray& body = found->second->body;
    body += sent->readAll();
    if (body.size() <= limits.maxReplyBytes)
        return;
    // endEarly erases the Transfer, so body refers to nothing after this call and must not be
    // used.
    endEarly(sent,
        QString("%1 sent more than %2 MiB, the most a reply may hold: the request was ended")
            .arg(sent->url().toString(), QString::number(limits.maxReplyBytes / (1024.0 * 1024.0))));
}

void HttpClient::endEarly(QNetworkReply* sent, const QString& reason)
{
    // What had arrived is thrown away: the receiver gets status 0, no data and the reason, never a
    // partial body.
    conclude(sent, 0, QByteArray(), reason, false);
}

QNetworkRequest HttpClient::preparedPost(const QString& url, const QString& contentType, qint64 size)
{
    QNetworkRequest request = prepared(url);
    // Qt needs the length stated for a body it reads unbuffered from a sequential device, as
    // MakeRequestOnce has it do. The size counts UTF-8 bytes, not characters.
    request.setHeader(QNetworkRequest::ContentLengthHeader, size);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // Created here on first use; both posting methods use manager right after this call and rely
    // on it.
    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    return request;
}

void HttpClient::MakeRequest(const QString& url, const QString& contentType, const QString& body)
{
    const QByteArray bytes = body.toUtf8();
    const QNetworkRequest request = preparedPost(url, contentType, bytes.size());
    track(manager->post(request, bytes));
}

// For requests that must not reach the node twice: where Qt would quietly send a body again on a
// new connection, this one fails instead.
void HttpClient::MakeRequestOnce(const QString& url, const QString& contentType, const QString& body)
{
    const QByteArray bytes = body.toUtf8();
    QNetworkRequest request = preparedPost(url, contentType, bytes.size());
    // Unbuffered, so that Qt reads the body from the device, which cannot
    // start over, and not from a copy of its own.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* device = new ReadOnceBody(bytes);
    QNetworkReply* sent = manager->post(request, device);
    // The device must live as long as Qt may read from it, so the reply owns it. The parent can be
    // set only now, because the reply does not exist before post returns.
    device->setParent(sent);
    track(sent);
}

// Keys and values are percent-encoded, so a value can't break the query apart: q with "a b&c"
// becomes q=a%20b%26c. An empty query leaves the url without a question mark.
QString HttpClient::getUrl(const QString& url, const Query& query)
{
    QString text;
    for (const auto& [key, value] : query) {
        if (!text.isEmpty())
            text += '&';
        text += QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    }
    return text.isEmpty() ? url : url + '?' + text;
}

void HttpClient::MakeGetRequest(const QString& url, const Query& query)
{
    if (!manager)
        manager = std::make_unique<QNetworkAccessManager>();
    track(manager->get(prepared(getUrl(url, query))));
}

void HttpClient::slotReadAll()
{
    auto* finished = qobject_cast<QNetworkReply*>(sender());
    if (!finished)
        return;
    // A reply ended by the inactivity timeout is already closed.
    const bool open = finished->isOpen();
    // Collects bytes that no readyRead has delivered. This may pass the cap and conclude the
    // transfer, so the map is searched again below before anything is reported.
    if (open)
        readSome(finished);
    const auto found = transfers.find(finished);
    if (found == transfers.end())
        return;
    // Taken as a copy, because conclude erases the Transfer that holds the body. For a closed
    // reply, both body and status are dropped and the outcome is told as a timeout.
    const QByteArray data = open ? found->second->body : QByteArray();
    const int status = open ? finished->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    // Qt also sets an error for HTTP statuses such as 500, so replyWhole is false for them even
    // when their body came in full.
    conclude(finished, status, data, data.isEmpty() ? emptyReplyReason(finished, open, status) : QString(),
        open && finished->error() == QNetworkReply::NoError);
}

void HttpClient::forget(QNetworkReply* sent)
{
    const auto found = transfers.find(sent);
    if (found != transfers.end()) {
        found->second->deadline->stop();
        transfers.erase(found);
    }
    // Cutting the signals matters before any abort: QNetworkReply::abort emits finished, which
    // would otherwise come back into slotReadAll.
    sent->disconnect(this);
}

void HttpClient::conclude(QNetworkReply* sent, int status, const QByteArray& data, const QString& reason, bool whole)
{
    const auto found = transfers.find(sent);
    // Read before forget, which erases the entry it comes from.
    sentWhole = found != transfers.end() && found->second->sentWhole;
    replyWhole = whole;
    forget(sent);
    if (sent->isRunning())
        sent->abort();
    sent->deleteLater();
    failure = reason;
    // Emitted last, when the transfer is gone and the outcome fields are set, so a receiver can
    // read them and start its next request from the slot.
    emit responseData(data, status);
}

QString HttpClient::emptyReplyReason(QNetworkReply* finished, bool open, int status) const
{
    // A closed reply is one that the inactivity limit ended, whatever error it carries.
    const QNetworkReply::NetworkError error = open ? finished->error() : QNetworkReply::TimeoutError;
    return noReplyReason(finished->url().toString(), error, finished->errorString(), status, limits.inactivityMs);
}

// The checks run from the most to the least certain: timeout, then an HTTP status, then the
// network error. The time is shown in seconds, 1500 ms as 1.5; track passes the overall deadline
// in place of the inactivity limit.
QString HttpClient::noReplyReason(
    const QString& url, QNetworkReply::NetworkError error, const QString& errorText, int status, int inactivityMs)
{
    if (error == QNetworkReply::TimeoutError)
        return QString("%1 cannot be reached: it timed out, with no answer within %2 s")
            .arg(url, QString::number(inactivityMs / 1000.0));
    // A status proves that the node or a gateway was reached, so this comes before the "cannot be
    // reached" texts. A 502 with no body ends here.
    if (status != 0)
        return QString("%1 answered nothing: HTTP %2 with an empty body").arg(url).arg(status);
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QString("%1 cannot be reached: the connection was refused (nothing listens at that port)").arg(url);
    case QNetworkReply::RemoteHostClosedError:
    // The connection closed after a request that is sent once only went
    // out: Qt would have sent it again.
    case QNetworkReply::ContentReSendError:
        return QString("%1 answered nothing: it closed the connection without a reply").arg(url);
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return QString("%1 cannot be reached: the host is unreachable (%2)").arg(url, errorText);
    default:
        break;
    }
    return QString("%1 cannot be reached: %2").arg(url, errorText);
}

void HttpClient::abort()
{
    // Starts from the front each time, because forget erases the entry and would invalidate a
    // running iterator.
    while (!transfers.empty()) {
        QNetworkReply* dropped = transfers.begin()->first;
        forget(dropped);
        dropped->abort();
        dropped->deleteLater();
    }
}

void HttpClient::get_info()
{
    // Posts with no body and no content type, as get_info takes no arguments.
    MakeRequest(node.url(Endpoint::getInfo), QString(), QString());
}

void HttpClient::abi_json_to_bin(const QString& body)
{
    MakeRequest(node.url(Endpoint::abiJsonToBin), jsonContentType, body);
}

void HttpClient::get_abi(const QString& body)
{
    MakeRequest(node.url(Endpoint::getAbi), jsonContentType, body);
}

void HttpClient::get_required_keys(const QString& body)
{
    MakeRequest(node.url(Endpoint::getRequiredKeys), jsonContentType, body);
}

void HttpClient::push_transaction(const QString& body)
{
    // The one endpoint sent through MakeRequestOnce: a second copy sent by Qt could be answered as
    // a duplicate and hide what became of the first.
    MakeRequestOnce(node.url(Endpoint::pushTransaction), jsonContentType, body);
}

void HttpClient::push_transactions(const QString& body)
{
    MakeRequest(node.url(Endpoint::pushTransactions), jsonContentType, body);
}

void HttpClient::compute_transaction(const QString& body)
{
    // May be sent again by Qt without harm, since the node runs the transaction but does not keep
    // it.
    MakeRequest(node.url(Endpoint::computeTransaction), jsonContentType, body);
}

void HttpClient::get_account(const QString& body)
{
    MakeRequest(node.url(Endpoint::getAccount), jsonContentType, body);
}

void HttpClient::get_table(const QString& body)
{
    MakeRequest(node.url(Endpoint::getTableRows), jsonContentType, body);
}

void HttpClient::get_block(const QString& body)
{
    MakeRequest(node.url(Endpoint::getBlock), jsonContentType, body);
}

void HttpClient::get_transactions(const QString& body)
{
    // This and get_controlled_accounts go to the account_history group, not to the chain group the
    // other endpoints use.
    MakeRequest(node.url(Endpoint::getTransactions), jsonContentType, body);
}

void HttpClient::get_controlled_accounts(const QString& body)
{
    MakeRequest(node.url(Endpoint::getControlledAccounts), jsonContentType, body);
}
