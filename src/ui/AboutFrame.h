#pragma once

#include <QFrame>

#include <memory>

class Ui_AboutFrame;

// The maker's panel pinned under the tab column; its links open in the
// desktop's browser.
class AboutFrame : public QFrame {
    Q_OBJECT

public:
    explicit AboutFrame(QWidget* parent = nullptr);
    ~AboutFrame() override;

private slots:
    void on_labelCompany_linkActivated(const QString& link);
    void on_label_2_linkActivated(const QString& link);
    void on_labelTwitter_linkActivated(const QString& link);
    void on_label_3_linkActivated(const QString& link);
    void on_label_linkActivated(const QString& link);

private:
    std::unique_ptr<Ui_AboutFrame> ui;
};
