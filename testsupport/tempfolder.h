#pragma once
// A new empty folder for one test, removed with everything in it afterwards,
// with the files it holds read and written whole.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

class TempFolder {
public:
    // PREFIX starts the folder's name; the rest makes it unique, so tests
    // running in parallel processes never share one.
    explicit TempFolder(const std::string& prefix = "cadhost-") {
        std::string pattern = ::testing::TempDir() + prefix + "XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "no temporary folder";
    }
    ~TempFolder() {
        std::error_code ec;
        // Folders made unreadable by a test are opened up again first.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string path(const std::string& name) const { return *this / name; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file of the folder (sub-folders must exist) and answers its path.
    std::string write(const std::string& name, const std::string& bytes = "x") const {
        std::ofstream(*this / name, std::ios::binary) << bytes;
        return *this / name;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string folder(const std::string& name) const {
        std::filesystem::create_directories(*this / name);
        return *this / name;
    }

private:
    std::string path_;
};
