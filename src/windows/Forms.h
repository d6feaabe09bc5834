#pragma once

#include "toolwindows/ToolContext.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class CogFinder;
class CogTarget;
class FindWindow;
class frmHistory;

// The program-wide instance of every tool window: made on first use with its owner, forgotten
// when it closes. A tool window is made with the tool context and its owner; adding one takes
// nothing here.
class Forms {
public:
    explicit Forms(const ToolContext& context)
        : context_(context)
    {
    }
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    // The window of that class, made now with its owner when it is not loaded.
    template <typename Window>
    Window* tool(QWidget* owner)
    {
        QPointer<QWidget>& loaded = tools_[&Window::staticMetaObject];
        if (!loaded)
            loaded = new Window(context_, owner);
        return static_cast<Window*>(loaded.data());
    }
    // The window of that class when it is loaded, else nullptr.
    template <typename Window>
    Window* loaded() const
    {
        return static_cast<Window*>(tools_.value(&Window::staticMetaObject).data());
    }

    // The Message History, loaded hidden when it is not loaded.
    frmHistory* history(QWidget* owner);
    frmHistory* loadedHistory() const;
    // Find / Replace, one window at a time: made now as Window (frmFind for the frame,
    // frmClassicFind for the Classic window) when none is loaded; it searches the cog of its owner
    // with the finder.
    template <class Window>
    FindWindow* find(QWidget* owner, CogTarget& ownerCog, CogFinder& finder)
    {
        if (!find_)
            find_ = new Window(context_, ownerCog, finder, owner);
        return find_;
    }
    FindWindow* loadedFind() const;

private:
    ToolContext context_;
    QHash<const QMetaObject*, QPointer<QWidget>> tools_;
    QPointer<FindWindow> find_;
};
