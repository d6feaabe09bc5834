#pragma once

#include <QString>

// Runs the rest of a test's scope as the user nobody when the test runs as root, for the cases about
// files a user cannot read: root reads every file whatever its mode. `folder` and everything in it
// are given to nobody first, so that the case still writes, changes the modes of and reads its own
// files. An ordinary user is left as it is: a file of mode 000 is already shut to it.
// The real and effective user and group change; the saved ones stay root's, so the destructor takes
// root back and the test's folders are removed as root whatever modes the case left: declare it after
// the TestEnvironment whose folder it takes, so that it ends first.
class AsOrdinaryUser {
public:
    explicit AsOrdinaryUser(const QString& folder);
    ~AsOrdinaryUser();
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // False when the folder could not be given to nobody, the switch failed or nobody cannot reach
    // the folder; the reason was printed.
    bool ready() const { return ready_; }

private:
    bool switched_ = false;
    bool ready_ = true;
};
