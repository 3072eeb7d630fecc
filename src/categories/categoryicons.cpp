/*
 * Loads category icons into an IconSet and attaches a chosen icon file to one extra slot.
 * LoadCategoryIcons fills the built-in positions from the skin pieces, then loads each used slot
 * through LoadSlotIcon, which places slot images after the built-in positions. AttachIcon checks
 * the chosen file, copies it into the icons folder under its CP932 name, records that name in the
 * settings and reloads the slot.
 */
#include "categories/categoryicons.h"

#include "categories/iconpack.h"
#include "ledger/cp932.h"
#include "ledger/fileerror.h"
#include "platform/errortext.h"
#include "platform/textcodec.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace categories {

void LoadCategoryIcons(const ledger::ProgramFolders& folders, const ledger::Settings& settings,
                       const skin::BuiltinIcons& builtin, skin::IconSet& icons) {
    icons.SetBackground(builtin.background);
    for (int k = 0; k < skin::BuiltinIcons::kCount; ++k) {
        icons.SetIcon(
            k, skin::KeyedPixmap(builtin.pieces[static_cast<size_t>(k)], builtin.background));
    }
    for (int slot = 0; slot < settings.UsedSlots(); ++slot)
        LoadSlotIcon(folders, settings, slot, icons);
}

bool LoadSlotIcon(const ledger::ProgramFolders& folders, const ledger::Settings& settings, int slot,
                  skin::IconSet& icons, QString* why) {
    const int position = skin::IconSet::kBuiltIn + slot;
    // The position is cleared first, so a missing or unreadable file leaves the slot with no icon
    // rather than the previous one.
    icons.SetIcon(position, {});
    // at() throws for a slot past the end of the names list instead of reading beyond it.
    const std::string& name = settings.extIconNames.at(static_cast<size_t>(slot));
    if (name.empty())
        return true;
    std::optional<IconPicture> icon = ReadIconFile(folders.Icons() / name, folders.program, why);
    if (!icon)
        return false;
    icons.SetIcon(position,
                  skin::KeyedPixmap(SlotImage(*icon, icons.background()), icons.background()));
    return true;
}

}  // namespace categories

namespace categories {

IconAttachment AttachIcon(const ledger::ProgramFolders& folders, ledger::Settings& settings,
                          skin::IconSet& icons, int slot, const QString& chosenFile) {
    using Outcome = IconAttachment::Outcome;
    const QFileInfo info(chosenFile);
    // These early refusals return a default attachment with no message.
    if (slot < 0 || slot >= ledger::Settings::kExtIconSlots || !IsIconFileName(info.fileName()))
        return {};
    if (info.suffix().toLower() == QStringLiteral("bmp") &&
        QImageReader(chosenFile, "BMP").size() != QSize(16, 16)) {
        return {};
    }
    // A usable icon before anything is copied in.
    QString why;
    // The file is read first, so nothing is copied or recorded for an unusable icon.
    if (!ReadIconFile(chosenFile.toStdString(), folders.program, &why))
        return {Outcome::Failed, why + QStringLiteral("\n\n") + chosenFile};
    // The name is kept in ini.ini and on the disk as CP932, as every file name of the book.
    std::string name;
    try {
        name = platform::ToCp932(info.fileName());
    } catch (const ledger::Cp932Error& e) {
        return {Outcome::Failed, platform::FromUtf8(e.what())};
    }
    const std::filesystem::path source = chosenFile.toStdString();
    const std::filesystem::path target = folders.Icons() / name;
    std::error_code ec;
    // A file already in the icons folder under the same name skips the copy, which would otherwise
    // copy it onto itself.
    if (std::filesystem::absolute(source, ec) != std::filesystem::absolute(target, ec)) {
        std::filesystem::copy_file(source, target,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            return {Outcome::Failed,
                    platform::FileErrorText(QStringLiteral("アイコンをコピーできませんでした。"),
                                            ledger::FileError(target, ec.value(), ec.message()))};
        }
    }
    settings.extIconNames[static_cast<size_t>(slot)] = name;
    // The count only grows. Attaching slot 4 with a count of 2 makes it 5, while attaching slot 0
    // leaves it at 2.
    settings.extIconCount = std::max(settings.extIconCount, slot + 1);
    LoadSlotIcon(folders, settings, slot, icons);
    return {Outcome::Attached, {}};
}

}  // namespace categories
