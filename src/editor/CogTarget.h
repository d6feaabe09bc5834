#pragma once

class CogDocument;

// Whatever names the cog a command or a tool window writes into.
class CogTarget {
public:
    virtual ~CogTarget() = default;
    // nullptr when there is no cog to write into (the frame with no cog window open).
    virtual CogDocument* targetCog() const = 0;
};
