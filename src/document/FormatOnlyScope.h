#pragma once

// While a scope is open, the changes a cog's text box reports are changes of its formats only
// (colouring), not of its text: they neither mark the cog modified nor refresh its caption.
class FormatOnlyScope {
public:
    FormatOnlyScope() { ++depth_; }
    ~FormatOnlyScope() { --depth_; }
    FormatOnlyScope(const FormatOnlyScope&) = delete;
    FormatOnlyScope& operator=(const FormatOnlyScope&) = delete;

    static bool active() { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};
