/*
 * Fills a form with the chain in use, takes the user's edits and asks the node what it is. A click
 * gathers the fields in typedChain, hands them to the ChainSwitch and, unless that refuses, starts
 * the survey. The save must come first, because connectToNode reads the settings and not the
 * fields. The reply reaches showReply, which displays it, compares its chain id with the one held
 * and records it; the switch's changed signal leads back to showChain.
 */
#include "ui/SettingsFrame.h"
#include "ui_SettingsFrame.h"

#include "ui/ChainSwitch.h"
#include "ui/ErrorBox.h"
#include "ui/JsonView.h"
#include "ui/Settings.h"
#include "ui/StatusLine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

// In groups of 16 digits, so that the label wraps it.
QString chainIdLine(const QString& chainId)
{
    if (chainId.isEmpty())
        return QStringLiteral("Chain id: not seen yet; CONNECT reads it.");
    QStringList groups;
    // The last group takes what is left: 64 digits give four groups, 20 would give one of 16 and
    // one of 4.
    for (int at = 0; at < chainId.size(); at += 16)
        groups << chainId.mid(at, 16);
    return "Chain id, seen first: " + groups.join(' ');
}

} // namespace

SettingsFrame::SettingsFrame(Settings& settings, QWidget* parent, ChainSwitch* shared)
    : QFrame(parent)
    , ui(new Ui_SettingsFrame)
    , settings(settings)
    , chains(shared)
{
    ui->setupUi(this);
    ui->lineEditChainName->setMaxLength(maxChainNameLength);
    if (!chains) {
        chains = new ChainSwitch(settings, this);
        connect(chains, &ChainSwitch::notSaved, this, [](const QString& why) {
            showErrorBox(QMessageBox::Warning, why + " The settings are used until Ferrowick closes.");
        });
    }
    connect(chains, &ChainSwitch::changed, this, &SettingsFrame::showChain);
    showChain();
    ui->checkBoxSkipSignature->setChecked(settings.skip_signature);
    // Hidden but still filled above, because typedChain reads the box back into the settings.
    ui->checkBoxSkipSignature->hide();
    // Wide enough for a node's host name, a port and the history box's hint:
    // the output beside them takes the rest.
    const QFontMetrics metrics(ui->lineEditUrl->font());
    ui->lineEditUrl->setMinimumWidth(metrics.horizontalAdvance("https://node.example.com") + 12);
    ui->lineEditPort->setMinimumWidth(metrics.horizontalAdvance("65535") + 12);
    ui->lineEditHistoryApi->setMinimumWidth(metrics.horizontalAdvance(ui->lineEditHistoryApi->placeholderText()) + 12);
    ui->labelDataFolder->setText(
        "Data folder: " + QDir::toNativeSeparators(QFileInfo(settings.dataFolder).absoluteFilePath()));
    statusLine = new QLabel(this);
    // Set before JobStatusLine is made, which names its row, area and buttons after this label.
    statusLine->setObjectName("statusLine");
    // Under CONNECT, in the column wide enough for its report.
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(ui->labelDataFolder) + 1, statusLine);
    connectStatus = new JobStatusLine(statusLine);
    // The lambda runs when the survey ends, so it sees the otherChain that showReply set during
    // that run. Remove is not among the buttons turned off, so the chain in use can change before
    // a reply arrives.
    connectStatus->follow(survey,
        [this] { return otherChain.isEmpty() ? survey.report() : otherChain + " " + survey.report(); },
        {ui->pushButtonConnect, ui->pushButtonAddChain});
    connectStatus->clearOnChange({ui->lineEditChainName, ui->lineEditUrl, ui->lineEditPort, ui->lineEditHistoryApi});
    connect(&survey, &ConnectSurvey::infoReceived, this, &SettingsFrame::showReply);
}

SettingsFrame::~SettingsFrame() = default;

void SettingsFrame::showChain()
{
    const ChainEntry chain = settings.chain();
    ui->labelChainId->setText(chainIdLine(chain.chainId));
    // The fields are left alone while the same chain is shown, or unsaved typing would be lost.
    // The name is compared too, since a change to the list can put another chain at the same
    // index.
    if (settings.currentChain == shownChain && chain.name == shownName)
        return;
    shownChain = settings.currentChain;
    shownName = chain.name;
    ui->lineEditChainName->setText(chain.name);
    ui->checkBoxPinned->setChecked(chain.pinned);
    ui->lineEditUrl->setText(chain.base_url);
    ui->lineEditPort->setText(chain.url_port);
    ui->lineEditHistoryApi->setText(chain.history_api);
}

bool SettingsFrame::typedChain(ChainEntry* chain)
{
    const QString addressProblem = NodeAddress::fromTyped(ui->lineEditUrl->text(), ui->lineEditPort->text()).problem();
    if (!addressProblem.isEmpty()) {
        showWarning(statusLine, addressProblem);
        return false;
    }
    chain->name = ui->lineEditChainName->text().trimmed();
    chain->base_url = ui->lineEditUrl->text();
    chain->url_port = ui->lineEditPort->text();
    chain->history_api = ui->lineEditHistoryApi->text();
    chain->pinned = ui->checkBoxPinned->isChecked();
    // Written to the settings once the address passes, even if the switch then refuses the chain.
    settings.skip_signature = ui->checkBoxSkipSignature->isChecked();
    return true;
}

void SettingsFrame::on_pushButtonConnect_clicked()
{
    ChainEntry chain;
    if (!typedChain(&chain))
        return;
    // Saved before the connection is tried, so a wrong address is kept too.
    const QString refused = chains->editCurrent(chain);
    if (!refused.isEmpty()) {
        showWarning(statusLine, refused);
        return;
    }
    connectToNode();
}

void SettingsFrame::on_pushButtonAddChain_clicked()
{
    ChainEntry chain;
    if (!typedChain(&chain))
        return;
    const QString refused = chains->add(chain);
    if (!refused.isEmpty()) {
        showWarning(statusLine, refused);
        return;
    }
    connectToNode();
}

void SettingsFrame::on_pushButtonRemoveChain_clicked()
{
    const QString refused = chains->remove(settings.currentChain);
    if (!refused.isEmpty())
        showWarning(statusLine, refused);
}

void SettingsFrame::connectToNode()
{
    // Otherwise an earlier run's mismatch would stand before this run's report.
    otherChain.clear();
    asked = settings.node();
    settings.limit(survey);
    // The last argument is true only when a history address was given; for a blank one, history()
    // falls back to the node's own address.
    survey.start(asked, settings.history(), !settings.history_api.trimmed().isEmpty());
}

void SettingsFrame::showReply(const QByteArray& data)
{
    // A reply that is not JSON (an unreachable node's empty one) empties the box.
    ui->textEditOutput->showJson(data);
    const QString text = QJsonDocument::fromJson(data).object().value("chain_id").toString();
    const std::optional<TypeChainId> chainId = TypeChainId::fromHex(text.toStdString());
    if (!chainId)
        return;
    const ChainEntry chain = settings.chain();
    const QString named = QString::fromStdString(chainId->toHex());
    // Needs an id already held, a different one in the reply, and a chain whose address is still
    // the one asked: after a move to another node the two ids would not belong together.
    if (!chain.chainId.isEmpty() && chain.chainId != named &&
        ChainIds::addressKey(settings.node()) == ChainIds::addressKey(asked))
        otherChain = QString("This node names chain id %1, not %2, which \"%3\" saw first; %4.")
                         .arg(named, chain.chainId, chain.name,
                             chain.pinned ? QStringLiteral("the chain is pinned, so nothing is signed for this node")
                                          : QStringLiteral("pin the chain to refuse such a node before signing"));
    // Comes after the comparison, which needs the id held before this reply, and passes the
    // address asked, not the one now in the settings.
    chains->recordChainId(asked, *chainId);
}
