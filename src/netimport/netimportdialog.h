#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "http/client.h"
#include "netimport/familydialog.h"
#include "netimport/fetchreply.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Prompts;
}

namespace netimport {

// An import request that went out: nullopt for a whole reply in the work file, else the
// memo's "Failed : ..." line (what did arrive is in the work file all the same).
struct ImportRequest {
    std::optional<QString> failure;
    // The request fetched the last batch again, after an import that broke off.
    bool resend = false;
    // The service answered that it does not send a batch again (it has no such request).
    bool resendNotOffered = false;
    // The failure is the server's own answer (a refusal, a redirect): it sent no entries, and
    // the reference service forgets entries only after a whole 200 reply.
    bool refusedByServer = false;
};

// What the dialog shows in its fields and hands back, as the "net" settings keep it.
struct NetFields {
    QString url;
    QString proxy;
    QString proxyPort;
    QString id;
    // The phones may show this month's budget left of each category.
    bool shareBudget = false;
};

// What the household's phones are told after each fetch, given whether they may see the
// budgets left (PhoneCatalog's lines).
using PhoneCatalogOf = std::function<std::string(bool shareBudget)>;

// NET 機能: checks what the web service holds for an ID, and on the user's word fetches it
// again with the order to delete it there. The reply goes into the work file; merging it into
// the book is the caller's part. The password lives only in this window, which is kept
// between uses.
// An import keeps its state beside the work file (netimport/replystate.h): Broken while it
// runs, Unmerged once the whole reply is on the disk. When an earlier import broke off
// (ResendOwed), データ取り込み fetches the service's last batch again instead.
class NetImportDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' object names (their designer names), set in one table by the
    // constructor; tests and tools find the controls by these.
    static constexpr const char* kUrlCaption = "Label1";
    static constexpr const char* kProxyCaption = "Label2";
    static constexpr const char* kIdCaption = "Label3";
    static constexpr const char* kPortCaption = "Label4";
    static constexpr const char* kPassCaption = "Label5";
    static constexpr const char* kTitle = "Label6";
    static constexpr const char* kUrl = "Edit1";
    static constexpr const char* kProxy = "Edit2";
    static constexpr const char* kProxyPort = "Edit3";
    static constexpr const char* kId = "Edit4";
    static constexpr const char* kPassword = "Edit5";
    static constexpr const char* kCheckButton = "Button1";
    static constexpr const char* kImportButton = "Button2";
    static constexpr const char* kCancelButton = "Button3";
    static constexpr const char* kMemo = "Memo1";
    static constexpr const char* kDefaultButton = "SpeedButton1";
    static constexpr const char* kShareBudget = "shareBudget";
    static constexpr const char* kFamilyButton = "familyButton";
    // The window 家族の電話 opens (FamilyDialog).
    static constexpr const char* kFamilyWindow = "familydialog";

    NetImportDialog(std::filesystem::path workFile, platform::Prompts& prompts,
                    QWidget* parent = nullptr);

    // Shows the dialog modally with `fields`, its top-left corner 16 pixels left of and above
    // `mainTopLeft`. Returns the import request when one went out (the work file holds its
    // reply), nullopt when the dialog was cancelled. `fields` gets the texts as they were
    // left.
    // `phoneCatalog`: what the household's phones are told after each fetch.
    std::optional<ImportRequest> Run(NetFields& fields, QPoint mainTopLeft,
                                     PhoneCatalogOf phoneCatalog = {});
    http::Client& client() { return client_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CheckData();      // データ確認
    void ImportData();     // データ取り込み
    void CancelOrClose();  // cancel: stops a running request, else closes
    void OpenFamily();     // 家族の電話: the household's members

    // The controls; their designer names are their object names (the constructor's table).
    QLabel* title_;               // Label6: dragging it moves the window
    QLabel* urlCaption_;          // Label1
    QLabel* proxyCaption_;        // Label2
    QLabel* idCaption_;           // Label3
    QLabel* portCaption_;         // Label4
    QLabel* passCaption_;         // Label5
    QLineEdit* url_;              // Edit1
    QLineEdit* proxy_;            // Edit2: proxy host
    QLineEdit* proxyPort_;        // Edit3
    QLineEdit* id_;               // Edit4
    QLineEdit* password_;         // Edit5
    QPushButton* defaultButton_;  // SpeedButton1: Default
    QPushButton* checkButton_;    // Button1: データ確認
    QPushButton* importButton_;   // Button2: データ取り込み
    QPushButton* cancelButton_;   // Button3: cancel
    QPlainTextEdit* memo_;        // Memo1: status and reply
    QCheckBox* shareBudget_;      // shareBudget: 電話に残り予算を見せる
    QPushButton* familyButton_;   // familyButton: 家族の電話

    struct Outcome {
        // False when the request could not start: the user was told, and the work file and
        // the buttons are as they were.
        bool started = false;
        // When it started: nullopt for a whole reply in the work file, else the memo's
        // "Failed : ..." line.
        std::optional<QString> failure;
        int answeredStatus = 0;  // the server's own status of a failure; 0 for none
    };
    // The address, ID and password as the service takes them (CP932).
    struct ServiceAccess {
        std::string url;
        std::string id;
        std::string password;
    };
    // The fields in the service's bytes, the client's proxy set from the window; else the
    // text that says which character has no CP932 form.
    std::variant<ServiceAccess, QString> PrepareAccess();
    // One request into the work file.
    Outcome Request(RequestKind kind);
    void ShowReply();
    // The members request with the window's address, ID and password.
    MembersReply AskMembers(const std::string& removeCp932);

    std::filesystem::path workFile_;
    platform::Prompts& prompts_;
    http::Client client_;
    // Service addresses that refused the POST form: asked with the query there.
    std::set<std::string> getOnly_;
    std::optional<ImportRequest> result_;
    PhoneCatalogOf phoneCatalog_;
};

}  // namespace netimport
