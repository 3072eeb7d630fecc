#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class Prompts;
}

namespace netimport {

// What the service answered about the household's members: their names (CP932), or why it
// gave none (the text the user reads).
struct MembersReply {
    std::vector<std::string> names;
    std::optional<QString> failure;
};
// Asks the service for the members, removing the named one (CP932) first when not empty.
using AskMembers = std::function<MembersReply(const std::string& removeCp932)>;

// 家族の電話: who of the household records from a phone, and taking one of them out (their
// phone is signed out at once; what they recorded stays). A member joins on the phone itself,
// which the window says, so that no password of theirs passes through the book.
class FamilyDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "familycaption";
    static constexpr const char* kList = "familylist";
    static constexpr const char* kRemove = "familyremove";
    static constexpr const char* kClose = "familyclose";

    FamilyDialog(AskMembers ask, platform::Prompts& prompts, QWidget* parent = nullptr);

    // Reads the list from the service; false (the user told why) when it gave none.
    bool Fill();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RemoveCurrent();
    // Asks the service with the window held still, so that no second request starts.
    MembersReply Ask(const std::string& removeCp932);
    void Show(const std::vector<std::string>& names);

    AskMembers ask_;
    platform::Prompts& prompts_;
    QLabel* caption_;
    QListWidget* list_;
    QPushButton* remove_;
    QPushButton* close_;
};

}  // namespace netimport
