/*
 * Shows JSON in a plain text edit with a gutter for folding and a button for copying. The ways to
 * set a body all end in showTexts, which replaces the text, colours it if it is short enough and
 * keeps the uncut text for copyText. A fold is a FoldMark on its opening line and hidden lines up
 * to the closing one, both set by setFolded. The gutter passes its painting and clicks back to the
 * view, which finds the lines by walking down from the first visible one.
 */
#include "ui/JsonView.h"

#include "ui/JsonHighlighter.h"
#include "ui/JsonText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

namespace {
// Colouring is done for the whole text at once; past this size it would hold
// the window up, so a larger reply is shown plain.
constexpr int maxColouredLength = 1000000;

// Marks the first line of a folded object or array. The document owns it and
// drops it with the line, so new text starts unfolded.
class FoldMark : public QTextBlockUserData { };

int indentOf(const QString& line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == ' ')
        ++n;
    return n;
}

// In indented JSON a string value ends its line with a quote or a comma, so a bracket at the end
// of a line is one that opens a container.
bool opensFold(const QTextBlock& block)
{
    const QString text = block.text();
    return text.endsWith('{') || text.endsWith('[');
}

// The line that closes the object or array opened on open: the next line at
// the same indent, which in indented JSON is its closing bracket.
QTextBlock closeOf(const QTextBlock& open)
{
    const int indent = indentOf(open.text());
    QTextBlock block = open.next();
    while (block.isValid() && indentOf(block.text()) > indent)
        block = block.next();
    // Not valid when the text ends before the closing line, as cut text can; setFolded then works
    // to the end of the document.
    return block;
}

QFont monospace()
{
    QFont font;
    font.setFamilies({"DejaVu Sans Mono", "Liberation Mono"});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(11);
    return font;
}
} // namespace

class FoldGutter : public QWidget {
public:
    explicit FoldGutter(JsonView* view)
        : QWidget(view)
        , view(view)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override { view->paintGutter(event); }
    void mousePressEvent(QMouseEvent* event) override { view->clickGutter(event->pos().y()); }

private:
    JsonView* view;
};

JsonView::JsonView(QWidget* parent)
    : QPlainTextEdit(parent)
    , gutter(new FoldGutter(this))
    , copyButton(new QToolButton(this))
    , highlighter(new JsonHighlighter(this))
{
    setReadOnly(true);
    setLineWrapMode(NoWrap);
    setFont(monospace());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    copyButton->setObjectName("copyButton");
    copyButton->setText(tr("Copy"));
    copyButton->setCursor(Qt::ArrowCursor);
    connect(copyButton, &QToolButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(copyText()); });
    // A dy other than zero means the text was scrolled, so the gutter moves its pixels by the same
    // amount; otherwise only the strip beside the changed lines is painted again.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy)
            gutter->scroll(0, dy);
        else
            gutter->update(0, rect.y(), gutter->width(), rect.height());
    });
    // New text makes the copy kept for the old one wrong, so both forms are dropped on each
    // change. Code that keeps a new copy must therefore do so after setting the text.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        uncut.clear();
        uncutBytes.clear();
        updateGeometry();
    });
    // Frees a strip on the left as wide as a line is high; placeChildren puts the gutter there and
    // paintGutter centres its markers in the same width.
    setViewportMargins(fontMetrics().height(), 0, 0, 0);
}

void JsonView::showJson(const QByteArray& data)
{
    showReplyTexts(replyTexts(data));
}

void JsonView::showReplyTexts(const ReplyTexts& texts)
{
    showTexts(texts.full, texts.shown);
    // Must follow showTexts, whose change of text clears uncutBytes. There full is empty, so uncut
    // is cleared here to leave the bytes as the one source for Copy.
    if (!texts.fullBytes.isNull()) {
        uncut.clear();
        uncutBytes = texts.fullBytes;
    }
}

void JsonView::showDocument(const QJsonDocument& doc)
{
    const QString full = replyText(doc);
    showTexts(full, cutForShowing(full));
}

void JsonView::showTexts(const QString& full, const QString& shown)
{
    // Detached while the text is set, so that a large text is not coloured.
    highlighter->setDocument(nullptr);
    setPlainText(shown);
    if (shown.size() <= maxColouredLength)
        highlighter->setDocument(document());
    // Set after setPlainText, because the textChanged handler clears uncut.
    uncut = shown.size() != full.size() ? full : QString();
}

QString JsonView::copyText() const
{
    // The bytes come first, then the uncut text; with neither kept, the box holds the whole text
    // itself. The bytes are decoded only here, when a copy is asked for.
    if (!uncutBytes.isNull())
        return QString::fromUtf8(uncutBytes);
    return uncut.isNull() ? toPlainText() : uncut;
}

bool JsonView::isFolded(int line) const
{
    // Any user data counts as a fold, so data of another kind on these lines would make them look
    // folded. A line number outside the document gives false.
    return document()->findBlockByNumber(line).userData() != nullptr;
}

bool JsonView::toggleFold(int line)
{
    const QTextBlock open = document()->findBlockByNumber(line);
    if (!open.isValid() || !opensFold(open))
        return false;
    setFolded(open, !isFolded(line));
    return true;
}

// Unfolding shows the lines again except those inside a fold still closed.
void JsonView::setFolded(const QTextBlock& open, bool folded)
{
    QTextBlock block = open;
    // The block takes ownership of the mark and deletes the one it had, so passing null is enough
    // to unfold.
    block.setUserData(folded ? new FoldMark : nullptr);
    const QTextBlock close = closeOf(open);
    for (block = open.next(); block.isValid() && block != close; block = block.next()) {
        block.setVisible(!folded);
        if (!folded && block.userData())
            block = closeOf(block).previous();
    }
    const int end = close.isValid() ? close.position() : document()->characterCount();
    // Changing visibility does not lay the text out again by itself; marking the range dirty does,
    // and the height and scroll range follow. updateGeometry below then has the parent ask for the
    // new sizeHint.
    document()->markContentsDirty(open.position(), end - open.position());
    viewport()->update();
    gutter->update();
    updateGeometry();
}

int JsonView::heightForLines(int lines) const
{
    const int margins = 2 * frameWidth() + 2 * int(document()->documentMargin());
    // Room for the horizontal scroll bar is counted even while it is hidden, so that its appearing
    // does not cover the last of the lines asked for.
    return lines * fontMetrics().lineSpacing() + margins + horizontalScrollBar()->sizeHint().height();
}

QSize JsonView::sizeHint() const
{
    // The plain-text layout counts lines without laying them out, and counts
    // none for a folded line.
    const int lines = int(document()->documentLayout()->documentSize().height());
    return {QPlainTextEdit::sizeHint().width(), heightForLines(qMax(lines, minimumLines))};
}

QSize JsonView::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), heightForLines(minimumLines)};
}

void JsonView::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    placeChildren();
}

void JsonView::placeChildren()
{
    const QRect area = contentsRect();
    // The gutter starts at the top of the contents, level with the viewport, so a y in one is the
    // same y in the other; paintGutter and clickGutter rely on this.
    gutter->setGeometry(area.left(), area.top(), viewportMargins().left(), viewport()->height());
    const QSize button = copyButton->sizeHint();
    const int right = viewport()->geometry().right() - 2;
    copyButton->setGeometry(right - button.width(), viewport()->geometry().top() + 2, button.width(), button.height());
}

void JsonView::paintGutter(QPaintEvent* event)
{
    QPainter painter(gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setPen(JsonHighlighter::colour(JsonHighlighter::punctuation));
    const int side = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    // Hidden lines have no height, so they leave top where it is, and the visibility test keeps
    // their markers from being drawn over the next line.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = int(blockBoundingRect(block).height());
        if (block.isVisible() && opensFold(block)) {
            const QString marker = block.userData() ? QStringLiteral("\u25b8") : QStringLiteral("\u25be");
            painter.drawText(0, top, side, height, Qt::AlignCenter, marker);
        }
        block = block.next();
        top += height;
    }
}

void JsonView::clickGutter(int y)
{
    QTextBlock block = firstVisibleBlock();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    // The same walk as in paintGutter; the two must stay alike, or a click would fold another line
    // than the one marked. A click below the last line does nothing.
    while (block.isValid() && top <= y) {
        const int height = int(blockBoundingRect(block).height());
        if (block.isVisible() && y < top + height) {
            toggleFold(block.blockNumber());
            return;
        }
        block = block.next();
        top += height;
    }
}
