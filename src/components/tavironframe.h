#pragma once

#include <QFrame>

// The common class of the tab pages. The main window talks to its tabs only
// through these operations.
class TTavironFrame : public QFrame {
    Q_OBJECT
public:
    explicit TTavironFrame(QWidget *owner = nullptr);

    // A key that reached the main window itself while this tab is current;
    // the frame may change the key.
    virtual void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) = 0;
    // Sets the colours the visual style does not reach; called when the
    // frame was added as a tab and after every change of the style.
    virtual void RefreshStyle() = 0;
    // The frame's tab has become the current one (after it got the focus).
    virtual void switchedTo();
    // The program is about to end: whether the frame lets it, having asked
    // the user about what would be lost. Yes by default.
    virtual bool mayClose();
};
