// The owning list of elements of a job and of one engine run: removing an
// element from it either splices the pointer to another list or deletes it.
#pragma once
#include <boost/container/list.hpp>

class CKlvElement;

typedef boost::container::list<CKlvElement*> ElementList;
