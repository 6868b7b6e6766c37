/*
 * Starts gallery scenes from a known save: the scratch store is emptied and installed first, then
 * a first record is built that callers alter and pass to S_d::write_record.
 */
#include "tools/shot/gallery/gallery_record.h"

#include <filesystem>
#include <memory>

#include "core/S_d.h"
#include "core/Save_record.h"
#include "platform/store/KeyValueStore.h"

namespace kolvex::shot {

Value gallery_record(const std::string& folder_name) {
    const auto folder = std::filesystem::temp_directory_path() / folder_name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    S_d::local_store(std::make_shared<platform::KeyValueStore>(folder));
    // The card table must be loaded by now, since its size is passed in.
    return Save_record::first_record("G4LLRY", "ギャラリー", 1.0, static_cast<int>(S_d::card_data().size()));
}

Value beaten_archive(int open) {
    Value archive = Value::array();
    for (int i = 0; i < 35; ++i) archive.push_back(i == open ? 0 : 1);
    return archive;
}

}  // namespace kolvex::shot
