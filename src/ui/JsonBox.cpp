/*
 * Turns JSON into a full text and one cut for showing, and puts both in the box. Each call hands
 * writer two functions, one to make the texts and one to show them.
 */
#include "ui/JsonBox.h"

#include "ui/JsonText.h"
#include "ui/JsonView.h"

#include <QJsonDocument>

#include <utility>

namespace {

struct Texts {
    QString full;
    QString shown;
    // False when showJson's bytes did not parse; the box then keeps what it has.
    bool json = true;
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
    // A null document leaves the box as it was.
    if (document.isNull())
        return;
    writer.run<Texts>([document](const StopToken&) { return write(document); },
        [this](Texts texts) { box->showTexts(texts.full, texts.shown); });
}

void JsonBox::showJson(const QByteArray& bytes)
{
    writer.run<Texts>(
        [bytes](const StopToken&) {
            const QJsonDocument document = QJsonDocument::fromJson(bytes);
            Texts texts;
            texts.json = !document.isNull();
            return texts.json ? write(document) : texts;
        },
        [this](Texts texts) {
            if (texts.json)
                box->showTexts(texts.full, texts.shown);
        });
}
