#pragma once

#include "platform/xmldoc.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

class QTimer;
class TExeInfo;
class TTavironFrame;

namespace platform {
class IniFile;
}

namespace Ui {
class TForm1;
}

// The main window: one tab per frame, four tool buttons on the tab strip
// (update search, calculator, options, about), a status bar for the update
// status, and the update timers. Its creation does the program's start-up:
// command line, "cfg.ini" of the program folder, database, tabs, style,
// caption and window placement.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // params: the command line without the program's own name.
    explicit TForm1(const QStringList &params, QWidget *parent = nullptr);
    ~TForm1() override;

    // Lets every tab adjust its colours to the active style, in tab order.
    void RefreshStyle();
    // Switches the update channel for this run, arms a search, and stores the
    // channel in cfg; a failed write is reported and the switch stays.
    void switchUpdateChannel(const QString &paramNewchannel, platform::IniFile &cfg);
    // The same for a channel that is stored already (by a copy of the program
    // with raised rights): switches it for this run and arms a search.
    void useUpdateChannel(const QString &channel);

    // Adds a tab with the caption for the frame, which the window then owns.
    void addTab(const QString &caption, TTavironFrame *frame);

    // The update channel and whether it was switched in this run, and the
    // key update programs are verified with; the update component takes
    // these over when it comes.
    const QString &updateChannel() const { return fUpdateChannel; }
    bool updateChannelSwitched() const { return fUpdateChannelSwitched; }
    const QString &verificationKey() const { return fVerificationKey; }

    // The tab frames, in tab order.
    QList<TTavironFrame *> frames;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const QStringList &params);
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void FormKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void TabControl1Change();

    void layoutToolButtons();
    void fitToScreen();
    void dialogClosed();

    void PanelButton1Click();
    void PngSpeedButton2Click();
    void PngSpeedButton3Click();
    void PngSpeedButton4Click();
    void StatusBar1Click();
    void hidebar();
    void updateInvoke();

    // The update steps. They wait for the update component: the prepared
    // update is started or discarded and the clean-up after an update runs
    // here; a search is started here by the timer and the update button.
    void handlePreparedUpdate(const QString &updateFrom, bool updateFromGiven);
    void afterUpdate(const QString &updateFrom);
    void startUpdateSearch(bool autoDownload);
    // Puts the progress bar into the second panel of the status bar.
    void placeProgressBar();

    std::unique_ptr<Ui::TForm1> ui;
    // The version information of the running program.
    TExeInfo *ExeInfo1;
    QTimer *TmHidebar;
    QTimer *TmUpdateInvoke;
    // The shipped database and the per-user data file.
    platform::XmlDocument XMLDocument1;
    platform::XmlDocument XMLDocument2;

    // Settings of the update component, kept here until it exists.
    QString fUpdateChannel;
    bool fUpdateChannelSwitched = false;
    QString fVerificationKey;

    bool fShown = false;
    bool fActivationPending = false;
    bool fOwnsDatafile = false;
    int fLastWidth = -1;
};

// The main window of this run.
extern TForm1 *Form1;
// The product version shown in the caption.
extern QString programVersion;
// The program that runs once after an update (full path in the program folder).
extern QString afterUpdatePath;

// Starts the program when the file exists and waits for it to end while the
// window keeps working; false when it is missing or could not be started.
bool runAndWait(const QString &fileName, const QStringList &params);

// The window's new top so that its bottom stays at least 50 pixels above the
// screen's bottom, but not above the screen's top.
int fitWindowTop(int top, int height, int screenHeight);
