// Pictures decoded on worker threads before they are first drawn, so a screen that opens
// finds its pixels ready and leaves its frames only the upload. Requests and results go by the
// file's path; the decoding is PictureFile's, whose memory budget is kept per thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/PictureFile.h"

namespace engine::desktop {

// Whether every pixel has alpha 0 (nothing would show), every one alpha 255 (nothing behind it
// shows through), or neither. Pictures without an alpha channel are opaque.
enum class Coverage { Transparent, Mixed, Opaque };
Coverage coverageOf(const DecodedPicture& picture);

// What tells one version of a file from another: its size and last change.
struct FileStamp {
    long long bytes = -1, changedNs = -1;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::string& path);

struct DecodedFile {
    DecodedPicture picture;
    Coverage coverage = Coverage::Mixed;
    FileStamp stamp;  // of the file as it was read
};
// Decodes and scans one file on the calling thread.
DecodedFile decodeFile(const std::string& path);

class PictureDecoder {
  public:
    PictureDecoder() = default;
    // Waits for the picture being decoded, if any; the rest of the queue is dropped.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues `path` unless it is queued, being decoded or decoded and not yet taken. The
    // workers start with the first request.
    void request(const std::string& path);
    // The oldest decoded picture not yet taken, if any; never waits for the worker.
    std::optional<std::pair<std::string, DecodedFile>> takeFinished();
    // The picture of `path` when it was asked for: waits while the worker decodes it. Empty
    // when it was not asked for or had not been started (it is then no longer queued), so
    // the caller decodes it itself at once.
    std::optional<DecodedFile> claim(const std::string& path);
    // Requests not yet started are dropped (the screen they were for has gone).
    void dropQueued();

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;  // a request came, or the decoder is closing
    std::condition_variable done_;  // a picture was decoded
    std::deque<std::string> queue_;
    bool decoding(const std::string& path) const;

    std::vector<std::string> decoding_;  // the paths on the workers now
    std::unordered_map<std::string, DecodedFile> finished_;
    std::deque<std::string> finishedOrder_;  // may name pictures claimed since
    bool closing_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine::desktop
