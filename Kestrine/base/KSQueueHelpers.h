#pragma once

#include <memory>
#include <vector>

// A vector of objects used as a queue: the first element is the head.

// Appends `object` unless it is null.
template <typename T> void ks_safeAddObject(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object) {
    if (object) {
        array.push_back(std::move(object));
    }
}

template <typename T> void ks_enqueue(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object) {
    array.push_back(std::move(object));
}

// Removes and answers the head; nullptr when empty.
template <typename T> std::shared_ptr<T> ks_dequeue(std::vector<std::shared_ptr<T>>& array) {
    if (array.empty()) {
        return nullptr;
    }
    auto head = std::move(array.front());
    array.erase(array.begin());
    return head;
}

// The head, left in place; nullptr when empty.
template <typename T> std::shared_ptr<T> ks_peek(const std::vector<std::shared_ptr<T>>& array) {
    return array.empty() ? nullptr : array.front();
}
