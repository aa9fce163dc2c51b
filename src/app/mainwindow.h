#pragma once

#include "platform/xmldoc.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QTimer;
class TExeInfo;
class TTavironFrame;
class TUpdate;
class TUpdateFile;
class TUpdater;
class TUpdaterGUI;

namespace platform {
class HttpClient;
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
    // Adds a tab whose frame is made only when the tab is first shown (or
    // asked for by frame()); the window then owns it like any other.
    void addTab(const QString &caption, std::function<TTavironFrame *()> makeFrame);

    // The update channel and whether it was switched in this run, and the
    // key update programs are verified with (all held by the updater).
    const QString &updateChannel() const;
    bool updateChannelSwitched() const;
    const QString &verificationKey() const;

    // The update component and the one that shows it in the update dialogs.
    TUpdater *updater() const { return Updater1; }
    TUpdaterGUI *updaterGui() const { return UpdaterGUI1; }

    // The number of tabs, and the frame of a tab, made now if it was not yet
    // (null for an index out of range).
    int frameCount() const { return int(frames.size()); }
    TTavironFrame *frame(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing the window ends the program: only when every tab lets it.
    void closeEvent(QCloseEvent *event) override;

private:
    // Whether every tab made so far lets the program end (the fight tab asks
    // about an unsaved fight).
    bool mayEnd();
    void FormCreate(const QStringList &params);
    void FormShow();
    void FormActivate();
    void FormDestroy();
    void FormKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void TabControl1Change();

    // Makes the frame of the tab at index unless it exists already.
    TTavironFrame *buildFrame(int index);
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

    // The update steps of the start-up: a prepared update is started or, when
    // its signature is bad, deleted; after an update "afterupdate.exe" runs.
    void handlePreparedUpdate(const QString &updateFrom, bool updateFromGiven);
    void afterUpdate(const QString &updateFrom);
    // A background search; with autoDownload a found update is downloaded at
    // once, else the update dialog offers it.
    void startUpdateSearch(bool autoDownload);
    // Puts the progress bar into the second panel of the status bar.
    void placeProgressBar();
    // Asks whether to end the program and install the prepared update now.
    void askToInstall();
    // Starts the prepared update's update program and ends the program;
    // deletes an update whose signature is bad. False when nothing started.
    bool installPreparedUpdate();
    void enableHidebar();
    void setProgress(qint64 position);

    // The update component's events, the dialog's answer and the HTTP
    // client's work, which arrives here on the main thread.
    void Updater1ConnectToServer(TUpdater *updater, const QString &server);
    void Updater1UpdateServerFound(TUpdater *updater, bool success, bool found);
    void Updater1UpdateProgress(TUpdate *update, TUpdateFile *current, int loaded);
    void Updater1UpdateFinish(TUpdate *update, bool success);
    void UpdaterGUI1UpdateDownload(TUpdate *update, bool doDownload);
    void IdHTTP1WorkBegin(qint64 workCountMax);
    void IdHTTP1Work(qint64 workCount);
    void IdHTTP1WorkEnd();

    // The tab frames, in tab order; null for a tab not shown yet, whose
    // frame the entry of makeFrames at the same index makes.
    QList<TTavironFrame *> frames;
    QList<std::function<TTavironFrame *()>> makeFrames;

    std::unique_ptr<Ui::TForm1> ui;
    // The version information of the running program.
    TExeInfo *ExeInfo1;
    QTimer *TmHidebar;
    QTimer *TmUpdateInvoke;
    // The shipped database and the per-user data file.
    platform::XmlDocument XMLDocument1;
    platform::XmlDocument XMLDocument2;

    // The client the updater downloads with (it follows redirects). It
    // outlives the updater, whose download thread may use it.
    std::unique_ptr<platform::HttpClient> IdHTTP1;
    TUpdaterGUI *UpdaterGUI1;
    TUpdater *Updater1;
    // Bytes of the update's files finished before the current one, and the
    // size of the current one (automatic download).
    qint64 progressbarLoaded = 0;
    qint64 progressActualFile = 0;
    qint64 workMax = 0;
    // The user declined the offered download: a click on the status bar
    // fetches it after all.
    bool newVersionFound = false;
    // The update dialog offers an update and has no answer yet.
    bool m_offerOpen = false;
    // The running or last search was started by the timer, not the button:
    // its failure is told in the status bar alone, and once such a search
    // has failed, the timer starts none in this run.
    bool m_automaticSearch = false;
    bool m_autoSearchFailed = false;
    // Byte counts are shown on the progress bar divided by 2^this, so that
    // large updates fit its range.
    int m_progressShift = 0;

    bool m_shown = false;
    bool m_activationPending = false;
    bool m_ownsDatafile = false;
    int m_lastWidth = -1;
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

namespace app {
// The window's new top so that its bottom stays at least 50 pixels above the
// screen's bottom, but not above the screen's top.
int fitWindowTop(int top, int height, int screenHeight);
} // namespace app
