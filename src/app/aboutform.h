#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmAbout;
}

// The about box: the program's version and update channel, contact links,
// credits and the trademark notice. Ctrl+Alt+I opens a maintenance panel
// that switches the update channel and stores the module flags in "cfg.ini",
// through a restart with raised rights when the user may not write that
// file. The caller frees the dialog after showing it.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *owner = nullptr);
    ~TfrmAbout() override;

protected:
    // Keys that the memo and the buttons leave reach the dialog too.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void linkClick(const QString &link);

    // Whether "cfg.ini" must be written by a copy of the program with raised
    // rights: the user can neither write it nor create it.
    static bool needsElevation();
    // Asks whether to restart with raised rights and does so with the
    // parameters. When the raised copy takes over, this one is asked to end
    // and the dialog closes; a failed start is reported and this instance
    // goes on. True when the raised copy stored the values and ended.
    bool restartElevated(const QStringList &params);

    std::unique_ptr<Ui::TfrmAbout> ui;
};
