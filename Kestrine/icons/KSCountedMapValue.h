#pragma once

// A value shared through a KSCountedMap under its own key.
template <class Key> class KSCountedMapValue {
public:
    virtual ~KSCountedMapValue() = default;
    virtual Key countedMapKey() const = 0;
};
