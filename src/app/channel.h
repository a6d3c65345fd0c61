#pragma once
// A multi-producer channel with a non-blocking receive, for the background
// workers that answer the UI thread. The sender may outlive the receiver.

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace tarrow {

template <class T>
class ChannelState {
public:
    void send(T value) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(value));
    }
    std::optional<T> try_recv() {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        T value = std::move(queue_.front());
        queue_.pop_front();
        return value;
    }

private:
    std::mutex mutex_;
    std::deque<T> queue_;
};

template <class T>
struct Sender {
    std::shared_ptr<ChannelState<T>> state;
    void send(T value) const { state->send(std::move(value)); }
};

template <class T>
struct Receiver {
    std::shared_ptr<ChannelState<T>> state;
    std::optional<T> try_recv() const { return state->try_recv(); }
};

template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<ChannelState<T>>();
    return {Sender<T>{state}, Receiver<T>{state}};
}

}  // namespace tarrow
