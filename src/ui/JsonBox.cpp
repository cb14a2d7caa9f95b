#include "ui/JsonBox.h"

#include "ui/JsonText.h"

#include <QFont>
#include <QJsonDocument>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

// A document written on the writer's thread and handed to the GUI thread;
// one that no box takes goes with the GUI thread's next turn.
struct Later {
    void operator()(QTextDocument* document) const { document->deleteLater(); }
};
using Written = std::unique_ptr<QTextDocument, Later>;

Written write(const QJsonDocument& json, const QFont& font, QThread* gui)
{
    Written written(new QTextDocument);
    written->setDefaultFont(font);
    written->setPlainText(jsonText(json));
    written->moveToThread(gui);
    return written;
}

} // namespace

JsonBox::JsonBox(QTextEdit* box)
    : box(box)
{
}

void JsonBox::show(const QJsonDocument& document)
{
    if (document.isNull())
        return;
    const QFont font = box->font();
    QThread* gui = thread();
    writer.run<Written>([document, font, gui] { return write(document, font, gui); },
        [this](Written written) {
            // The box deletes the document it made itself; one of ours goes
            // when it has been replaced.
            QTextDocument* old = box->document();
            const bool ours = old->parent() == box;
            QTextDocument* shown = written.release();
            shown->setParent(box);
            box->setDocument(shown);
            if (ours)
                old->deleteLater();
        });
}
