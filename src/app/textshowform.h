#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmTextShow;
}

// Shows a text file read-only, for a file that no program on the system
// opens. The dialog frees itself when closed.
class TfrmTextShow : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTextShow(QWidget *owner = nullptr);
    ~TfrmTextShow() override;

    // Loads the file (decodeTextFile) and shows it modally with the title as
    // the caption. Raises EInOutError when the file cannot be read.
    void ShowTextFile(const QString &title, const QString &fileName);

private:
    void Button1Click();

    std::unique_ptr<Ui::TfrmTextShow> ui;
};

// A text file's content, decoded by its byte-order mark; without one as
// UTF-8 (the system's encoding here) where it is well-formed, else in the
// 8-bit code page Windows tools write.
QString decodeTextFile(const QByteArray &data);
