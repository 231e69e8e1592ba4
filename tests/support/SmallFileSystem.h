#pragma once

#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <vector>

// A folder on a file system with room for only a few more bytes, to fail writes the way a full disk does.
// Where the machine allows it (root), a tiny tmpfs is mounted there in a mount namespace of the calling
// thread's own, so nothing outside the test sees it; the test must stay on that thread. Elsewhere the
// process's file size limit stands in: a write past it is cut short and then refused, as on a full disk.
class SmallFileSystem
{
public:
    static constexpr size_t pageBytes = 4096;

    SmallFileSystem() : folder (temp.get().getChildFile ("small"))
    {
        folder.createDirectory();
        real = unshare (CLONE_NEWNS) == 0 && mount ("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
               && mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=256k,mode=700") == 0;
    }

    ~SmallFileSystem()
    {
        Release();
        if (real)
            umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    const juce::File& get() const { return folder; }
    bool IsReal() const { return real; }

    // From here on only `freeBytes` (whole pages) more fit.
    void Fill (size_t freeBytes)
    {
        if (real)
        {
            const auto filler = folder.getChildFile (".filler");
            {
                juce::FileOutputStream out (filler, 0);
                const std::vector<char> page (pageBytes, 'f');
                while (out.write (page.data(), page.size()))
                {
                }
            }
            const auto full = (size_t) filler.getSize() / pageBytes * pageBytes;
            std::filesystem::resize_file (filler.getFullPathName().toStdString(), full - freeBytes);
            return;
        }

        getrlimit (RLIMIT_FSIZE, &saved);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto small = saved;
        small.rlim_cur = freeBytes;
        limited = setrlimit (RLIMIT_FSIZE, &small) == 0;
    }

    // Lifts the stand-in limit; call it before the test writes anything else.
    void Release()
    {
        if (! limited)
            return;

        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
        limited = false;
    }

    // The names of the folder's files other than the filler, hidden ones (a temporary) included, sorted.
    juce::StringArray Names() const
    {
        juce::StringArray names;
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
            if (file.getFileName() != ".filler")
                names.add (file.getFileName());
        names.sort (false);
        return names;
    }

private:
    TempFolder temp;
    juce::File folder;
    bool real = false;
    bool limited = false;
    rlimit saved {};
    void (*previousHandler) (int) = SIG_DFL;
};
