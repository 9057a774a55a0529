/*
 * Wraps a std::vector behind int indices and keeps the checks in one place. Element access and
 * removal by index pass through check(), and the searches all end in findFrom(). Iterators and
 * asArrayPtr() go straight to the vector, so they are unchecked and become invalid when the
 * storage is reallocated.
 */
#pragma once
// Growable value array with the host SDK's member names. Indexing outside the
// logical length throws std::out_of_range instead of corrupting memory.
#include <algorithm>
#include <stdexcept>
#include <vector>

// Since at() returns a T&, T cannot be bool: std::vector<bool> hands out proxies instead of
// references.
template <class T>
class AcArray {
public:
    typedef T value_type;
    typedef typename std::vector<T>::iterator iterator;
    typedef typename std::vector<T>::const_iterator const_iterator;

    // physicalLength only reserves room, so the array still starts with length 0. The grow length
    // is stored and reported, but the vector decides its own growth.
    explicit AcArray(int physicalLength = 0, int growLength = 8) : m_grow(growLength > 0 ? growLength : 8)
    {
        if (physicalLength > 0)
            m_data.reserve(static_cast<size_t>(physicalLength));
    }

    int length() const { return static_cast<int>(m_data.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(m_data.capacity()); }
    int growLength() const { return m_grow; }
    AcArray& setGrowLength(int n)
    {
        if (n > 0)
            m_grow = n;
        return *this;
    }
    bool isEmpty() const { return m_data.empty(); }

    // Growing the logical length fills with value-initialised elements.
    AcArray& setLogicalLength(int n)
    {
        m_data.resize(n > 0 ? static_cast<size_t>(n) : 0u);
        return *this;
    }
    AcArray& setPhysicalLength(int n)
    {
        // A value below the current length cuts elements off: with 5 elements, a physical length
        // of 3 drops the last two. Giving back spare capacity is only a request to the vector.
        size_t want = n > 0 ? static_cast<size_t>(n) : 0u;
        if (want < m_data.size())
            m_data.resize(want);
        if (want > m_data.capacity())
            m_data.reserve(want);
        else
            m_data.shrink_to_fit();
        return *this;
    }

    // Returns the index of the new element, not the new length.
    int append(const T& v)
    {
        m_data.push_back(v);
        return length() - 1;
    }
    AcArray& append(const AcArray& other)
    {
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return *this;
    }
    AcArray& insertAt(int i, const T& v)
    {
        // An index equal to length() is allowed here and appends, which is why check() is not
        // used.
        if (i < 0 || i > length())
            throw std::out_of_range("AcArray::insertAt");
        m_data.insert(m_data.begin() + i, v);
        return *this;
    }
    AcArray& removeAt(int i)
    {
        check(i);
        m_data.erase(m_data.begin() + i);
        return *this;
    }
    // Both ends are inclusive: removing 1 to 3 from five elements leaves the old 0 and 4. Both
    // indices must be in range even when first is above last, in which case nothing is removed.
    AcArray& removeSubArray(int first, int last)
    {
        check(first);
        check(last);
        if (first <= last)
            m_data.erase(m_data.begin() + first, m_data.begin() + last + 1);
        return *this;
    }
    // Removes only the first match at or after start; later duplicates stay.
    bool remove(const T& v, int start = 0)
    {
        int i = findFrom(v, start);
        if (i < 0)
            return false;
        removeAt(i);
        return true;
    }
    AcArray& removeFirst() { return removeAt(0); }
    // On an empty array this passes -1 to removeAt(), which throws.
    AcArray& removeLast() { return removeAt(length() - 1); }
    AcArray& removeAll()
    {
        m_data.clear();
        return *this;
    }

    T& at(int i) { return m_data[check(i)]; }
    const T& at(int i) const { return m_data[check(i)]; }
    T& operator[](int i) { return at(i); }
    const T& operator[](int i) const { return at(i); }
    T& first() { return at(0); }
    const T& first() const { return at(0); }
    T& last() { return at(length() - 1); }
    const T& last() const { return at(length() - 1); }
    AcArray& setAt(int i, const T& v)
    {
        at(i) = v;
        return *this;
    }
    AcArray& setAll(const T& v)
    {
        std::fill(m_data.begin(), m_data.end(), v);
        return *this;
    }

    bool contains(const T& v, int start = 0) const { return findFrom(v, start) >= 0; }
    // index is written only on success, so a caller's earlier value survives a failed search.
    bool find(const T& v, int& index, int start = 0) const
    {
        int i = findFrom(v, start);
        if (i < 0)
            return false;
        index = i;
        return true;
    }
    int find(const T& v) const { return findFrom(v, 0); }
    int findFrom(const T& v, int start) const
    {
        // A negative start searches from the beginning, and one past the end finds nothing.
        for (int i = std::max(start, 0); i < length(); ++i)
            if (m_data[static_cast<size_t>(i)] == v)
                return i;
        return -1;
    }

    AcArray& reverse()
    {
        std::reverse(m_data.begin(), m_data.end());
        return *this;
    }
    AcArray& swap(int i, int j)
    {
        // Both indices are checked before anything moves, so a throw leaves the array unchanged.
        std::swap(at(i), at(j));
        return *this;
    }
    bool operator==(const AcArray& o) const { return m_data == o.m_data; }
    bool operator!=(const AcArray& o) const { return !(*this == o); }

    T* asArrayPtr() { return m_data.data(); }
    const T* asArrayPtr() const { return m_data.data(); }
    iterator begin() { return m_data.begin(); }
    iterator end() { return m_data.end(); }
    const_iterator begin() const { return m_data.begin(); }
    const_iterator end() const { return m_data.end(); }

private:
    // The range test is made on the signed value; after the cast a negative index would look like
    // a huge one.
    size_t check(int i) const
    {
        if (i < 0 || i >= length())
            throw std::out_of_range("AcArray index");
        return static_cast<size_t>(i);
    }
    std::vector<T> m_data;
    int m_grow;
};

typedef AcArray<double> AcGeDoubleArray;
typedef AcArray<int> AcGeIntArray;
typedef AcArray<void*> AcGeVoidPointerArray;
