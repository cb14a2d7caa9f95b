#pragma once

#include <QPlainTextEdit>
#include <QString>

class JsonHighlighter;
class QJsonDocument;
class QToolButton;

// A read-only box for a request or reply body. It shows the body as indented
// JSON in a monospace font, coloured, with a marker beside each object and
// array that folds it away and back; its Copy button copies the whole text,
// also what was cut for showing. The box asks its layout for the height of
// its content, and for at least six lines: a parent that limits it with a
// maximum height gets a box that scrolls inside beyond that.
class JsonView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit JsonView(QWidget* parent = nullptr);

    // Bytes that are not JSON (also none) empty the box.
    void showJson(const QByteArray& data);
    // A null document empties the box.
    void showDocument(const QJsonDocument& doc);
    // The indented text of a document and what of it is shown, cut by
    // cutForShowing: the part of showDocument that must run on the GUI
    // thread, for a caller that made the texts elsewhere.
    void showTexts(const QString& full, const QString& shown);
    // The same for the texts of a reply (replyTexts), which may keep its
    // bytes for Copy in place of a text.
    void showReplyTexts(const struct ReplyTexts& texts);
    // What the Copy button puts on the clipboard.
    QString copyText() const;

    // Folds the object or array that opens on that line, or unfolds it;
    // false when no object or array opens there.
    bool toggleFold(int line);
    bool isFolded(int line) const;

    static constexpr int minimumLines = 6;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class FoldGutter;

    int heightForLines(int lines) const;
    void paintGutter(QPaintEvent* event);
    void clickGutter(int y);
    void setFolded(const QTextBlock& open, bool folded);
    void placeChildren();

    QWidget* gutter;
    QToolButton* copyButton;
    JsonHighlighter* highlighter;
    // The text before cutting, kept only when the shown text was cut; or
    // the reply's bytes, when those are what Copy gives.
    QString uncut;
    QByteArray uncutBytes;
};
