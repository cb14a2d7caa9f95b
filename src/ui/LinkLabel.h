#pragma once

#include <QLabel>

// A label that is one link as a whole: a word or a picture drawn as a plain
// label, whose click reports the link through linkActivated as a rich-text
// link would. Rich text lays out a text document for that one word.
class LinkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString link READ link WRITE setLink)
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    QString link() const;
    void setLink(const QString& link);
    QString picture() const;
    // Shows the picture at path, a file or a resource (":/...").
    void setPicture(const QString& path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString target;
    QString picturePath;
    bool pressedHere = false;
};
