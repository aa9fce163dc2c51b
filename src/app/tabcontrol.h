#pragma once

#include <QTabBar>
#include <QWidget>
#include <functional>

// A tab strip above one page area that the caller fills: the tabs only
// report which one is current, the caller shows what belongs to it. Tabs
// have a fixed size. Changing the current tab in code reports nothing; a
// change by the user calls OnChange. The control is never smaller than its
// largest page wants to be, nor narrower than its tabs and what the owner
// placed on the strip right of them.
class TTabControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
public:
    explicit TTabControl(QWidget *parent = nullptr);

    int addTab(const QString &caption);
    int count() const { return m_bar->count(); }
    QString tabCaption(int index) const { return m_bar->tabText(index); }
    QStringList tabCaptions() const;

    // The current tab, -1 when there is none.
    int TabIndex() const { return m_bar->currentIndex(); }
    void SetTabIndex(int index);

    void setTabSize(const QSize &size);
    QTabBar *tabBar() const { return m_bar; }

    // The page area below the tabs, inside the frame.
    QRect DisplayRect() const;
    // Makes the widget a child that always fills the page area.
    void alignClient(QWidget *w);

    std::function<void()> OnChange;

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutChildren();
    QRect paneRect() const;

    QTabBar *m_bar;
    QList<QWidget *> m_clients;
    bool m_programmatic = false;
};
