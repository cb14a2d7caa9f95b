#include "ui/AboutFrame.h"
#include "ui_AboutFrame.h"

#include "ui/Version.h"

#include <QDesktopServices>
#include <QUrl>

// The pictures are resources of this library, which no executable refers to
// by name: the registration is called for, or the linker would leave it out.
static void registerPictures()
{
    Q_INIT_RESOURCE(resources);
}

namespace {
void openLink(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}
} // namespace

AboutFrame::AboutFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui_AboutFrame)
{
    registerPictures();
    ui->setupUi(this);
    ui->labelVersion->setText(QString("Version ") + ferrowickVersion);
}

AboutFrame::~AboutFrame() = default;

void AboutFrame::on_labelCompany_linkActivated(const QString& link)
{
    openLink(link);
}
void AboutFrame::on_label_2_linkActivated(const QString& link)
{
    openLink(link);
}
void AboutFrame::on_labelTwitter_linkActivated(const QString& link)
{
    openLink(link);
}
void AboutFrame::on_label_3_linkActivated(const QString& link)
{
    openLink(link);
}
void AboutFrame::on_label_linkActivated(const QString& link)
{
    openLink(link);
}
