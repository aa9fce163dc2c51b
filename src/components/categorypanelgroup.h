#pragma once

// A column of collapsible panels, stacked from the top: each panel has a
// header with its caption (a "&" marks the key letter, as on a label) and
// an arrow; a click on the header collapses the panel to its header or
// expands it again. The panels keep the heights they are given; the group
// lays them out below each other, one pixel apart inside a one-pixel rim,
// so two panels fill a group whose height is theirs plus 3. With automatic
// scrolling on, a vertical scroll bar appears when they do not fit.
//
// The headers are drawn in the active visual style's category-button
// colours (the hot ones under the mouse); under the system style they are
// plain buttons.

#include "platform/events.h"

#include <QList>
#include <QScrollArea>
#include <QString>

class TMyCategoryPanelGroup;

class TMyCategoryPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Collapsed READ Collapsed WRITE setCollapsed)

public:
    // The header's height; a collapsed panel is this high.
    static constexpr int kHeaderHeight = 24;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool Collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    void Collapse() { setCollapsed(true); }
    void Expand() { setCollapsed(false); }

    // The panel's height when expanded, its header included.
    int expandedHeight() const { return m_expandedHeight; }
    void setExpandedHeight(int h);
    // The area below the header that holds the panel's controls; its
    // coordinates start below the header.
    QWidget *client() const { return m_client; }
    QWidget *header() const;

    // Called after the panel collapsed or expanded by a click or by the
    // program, with the panel as sender.
    platform::TNotifyEvent OnCollapse;
    platform::TNotifyEvent OnExpand;

private:
    friend class TMyCategoryPanelGroup;
    class Header;
    TMyCategoryPanel(TMyCategoryPanelGroup *group, const QString &caption, int height);

    TMyCategoryPanelGroup *m_group;
    Header *m_header;
    QWidget *m_client;
    QString m_caption;
    int m_expandedHeight;
    bool m_collapsed = false;
};

class TMyCategoryPanelGroup : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE setAutoScroll)

public:
    explicit TMyCategoryPanelGroup(QWidget *parent = nullptr);

    // Appends a panel of that caption and expanded height; the group owns it.
    TMyCategoryPanel *addPanel(const QString &caption, int height);
    const QList<TMyCategoryPanel *> &panels() const { return m_panels; }

    bool AutoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool on);

    // Places the panels after a change of their heights or of the group's.
    void ReAlign();
    // Takes the colours of the active visual style.
    void RefreshStyle();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_content;
    QList<TMyCategoryPanel *> m_panels;
    bool m_autoScroll = true;
};
