/*
 * Makes a uniquely named directory on construction and works inside it; destruction returns to the
 * former directory and deletes the tree.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder that is the current directory for the fixture's life.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "raad-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // Leave the folder before deleting it. Restoring the owner's rights lets a folder go that
        // a test had made read-only.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
