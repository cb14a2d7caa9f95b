#include "ui/JsonBox.h"

#include "ui/JsonText.h"
#include "ui/JsonView.h"

#include <QJsonDocument>

#include <utility>

namespace {

struct Texts {
    QString full;
    QString shown;
};

Texts write(const QJsonDocument& json)
{
    Texts texts;
    texts.full = replyText(json);
    texts.shown = cutForShowing(texts.full);
    return texts;
}

} // namespace

JsonBox::JsonBox(JsonView* box)
    : box(box)
{
}

void JsonBox::show(const QJsonDocument& document)
{
    if (document.isNull())
        return;
    writer.run<Texts>([document](const StopToken&) { return write(document); },
        [this](Texts texts) { box->showTexts(texts.full, texts.shown); });
}
