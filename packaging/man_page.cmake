# Writes the man page from its template and the README's "Using it" section, so that the
# page's keys and rules are the README's own words:
#   cmake -D README=<README.md> -D TEMPLATE=<huewright.1.in, configured> -D OUTPUT=<huewright.1>
#         -P man_page.cmake
#
# A template line "@Using it: <first words>@" stands for the one sentence of "Using it" that
# begins with those words. A sentence that begins with a key in bold ("**Alt+D** resets the
# defaults, **Alt+Q** quits ...") becomes a tagged paragraph per key, for KEYS; any other
# sentence becomes one line of text. The README's bold becomes bold, its quotation marks
# typographic ones, and the buttons' names bold as everywhere in the page.
#
# The page must say all that "Using it" says: a sentence the template places nowhere, or a
# key of the README without a paragraph of its own in KEYS, fails the build, as does a
# placeholder that names no sentence, or more than one.
cmake_minimum_required(VERSION 3.25)

foreach(variable IN ITEMS README TEMPLATE OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "man_page.cmake: -D ${variable}=... is missing")
    endif()
endforeach()

set(bold_names "Copy Code" "Reset Defaults" "Quit")
set(heading "Using it")

# Takes the first line off the text in the variable named text, into the variable named line.
macro(take_line text line)
    string(FIND "${${text}}" "\n" newline)
    if(newline LESS 0)
        set(${line} "${${text}}")
        set(${text} "")
    else()
        string(SUBSTRING "${${text}}" 0 ${newline} ${line})
        math(EXPR newline "${newline} + 1")
        string(SUBSTRING "${${text}}" ${newline} -1 ${text})
    endif()
endmacro()

# The section, from its heading to the next.
file(READ "${README}" readme)
string(FIND "${readme}" "\n## ${heading}\n" start)
if(start LESS 0)
    message(FATAL_ERROR "${README} has no '${heading}' section")
endif()
string(LENGTH "\n## ${heading}\n" skip)
math(EXPR start "${start} + ${skip}")
string(SUBSTRING "${readme}" ${start} -1 section)
string(FIND "${section}" "\n## " end)
if(end GREATER_EQUAL 0)
    string(SUBSTRING "${section}" 0 ${end} section)
endif()

# One sentence a line: each list item or paragraph joined into one line, then cut after
# every full stop that a capital letter or a bold key follows.
string(REGEX REPLACE "(^|\n)- " "\n\n" text "${section}")
string(REGEX REPLACE "\n[ \t]*\n[\n \t]*" "\r" text "${text}")
string(REGEX REPLACE "[\n \t]+" " " text "${text}")
string(REGEX REPLACE "\\. (\\*\\*|[A-Z])" ".\r\\1" text "${text}")
string(REGEX REPLACE " *\r *" "\n" text "${text}")
string(STRIP "${text}" text)

# The sentences go into sentence_0, sentence_1 ... rather than a list, which would split at
# their semicolons.
set(count 0)
while(NOT text STREQUAL "")
    take_line(text sentence_${count})
    set(used_${count} FALSE)
    math(EXPR count "${count} + 1")
endwhile()
if(count EQUAL 0)
    message(FATAL_ERROR "${README}: '${heading}' says nothing")
endif()

# The README's text as roff: its escape character escaped, bold and quotation marks as
# the page sets them, and no line taken for a request.
function(as_roff markdown result)
    string(REPLACE "\\" "\\e" roff "${markdown}")
    string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "\\\\fB\\1\\\\fR" roff "${roff}")
    string(REGEX REPLACE "\"([^\"]*)\"" "\\\\(lq\\1\\\\(rq" roff "${roff}")
    foreach(name IN LISTS bold_names)
        string(REPLACE "${name}" "\\fB${name}\\fR" roff "${roff}")
    endforeach()
    if(roff MATCHES "^[.']")
        set(roff "\\&${roff}")
    endif()
    set(${result} "${roff}" PARENT_SCOPE)
endfunction()

# A sentence of keys, as KEYS lists them: ".TP", ".B <key>", then what the key does.
function(as_key_paragraphs sentence result)
    string(REGEX REPLACE "[,;] (\\*\\*)" "\n\\1" clauses "${sentence}")
    set(roff "")
    while(NOT clauses STREQUAL "")
        take_line(clauses clause)
        if(NOT clause MATCHES "^\\*\\*([^*]+)\\*\\* (.+)$")
            message(FATAL_ERROR "${README}: not a key and what it does: '${clause}' (in '${sentence}')")
        endif()
        set(key "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "[.,;]$" "" does "${CMAKE_MATCH_2}")
        as_roff("${does}." does)
        string(APPEND roff ".TP\n.B ${key}\n${does}\n")
    endwhile()
    set(${result} "${roff}" PARENT_SCOPE)
endfunction()

# The template, line by line, with each placeholder filled.
file(READ "${TEMPLATE}" template)
set(page "")
while(NOT template STREQUAL "")
    take_line(template line)
    if(NOT line MATCHES "^@${heading}: (.+)@$")
        string(APPEND page "${line}\n")
        continue()
    endif()
    set(words "${CMAKE_MATCH_1}")
    set(found "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(FIND "${sentence_${i}}" "${words}" at)
        if(at EQUAL 0)
            list(APPEND found ${i})
        endif()
    endforeach()
    list(LENGTH found matches)
    if(NOT matches EQUAL 1)
        message(FATAL_ERROR "${TEMPLATE}: '${line}': ${matches} sentences of the README's '${heading}' begin so, not one")
    endif()
    if(used_${found})
        message(FATAL_ERROR "${TEMPLATE}: '${line}': that sentence is placed already")
    endif()
    set(used_${found} TRUE)
    if(sentence_${found} MATCHES "^\\*\\*")
        as_key_paragraphs("${sentence_${found}}" roff)
        string(APPEND page "${roff}")
    else()
        as_roff("${sentence_${found}}" roff)
        string(APPEND page "${roff}\n")
    endif()
endwhile()

set(unplaced "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    if(NOT used_${i})
        string(APPEND unplaced "\n  ${sentence_${i}}")
    endif()
endforeach()
if(NOT unplaced STREQUAL "")
    message(FATAL_ERROR "${TEMPLATE} places nowhere these sentences of the README's '${heading}':${unplaced}")
endif()

# The keys the README names in bold, against the tags of KEYS.
string(REGEX MATCHALL "\\*\\*[^*]+\\*\\*" readme_keys "${section}")
list(TRANSFORM readme_keys REPLACE "^\\*\\*(.*)\\*\\*$" "\\1")
list(REMOVE_DUPLICATES readme_keys)
list(SORT readme_keys)
string(FIND "${page}" "\n.SH KEYS\n" start)
if(start LESS 0)
    message(FATAL_ERROR "${TEMPLATE} has no KEYS section")
endif()
string(SUBSTRING "${page}" ${start} -1 keys_section)
string(SUBSTRING "${keys_section}" 1 -1 after_heading)
string(FIND "${after_heading}" "\n.SH " end)
if(end GREATER_EQUAL 0)
    string(SUBSTRING "${after_heading}" 0 ${end} keys_section)
endif()
string(REGEX MATCHALL "\n\\.TP\n\\.B [^\n]+" page_keys "${keys_section}")
list(TRANSFORM page_keys REPLACE "^\n\\.TP\n\\.B " "")
list(REMOVE_DUPLICATES page_keys)
list(SORT page_keys)
if(NOT readme_keys STREQUAL page_keys)
    list(JOIN page_keys ", " page_keys)
    list(JOIN readme_keys ", " readme_keys)
    message(FATAL_ERROR "the man page's KEYS list ${page_keys}; the README's '${heading}' names ${readme_keys}")
endif()

file(WRITE "${OUTPUT}" "${page}")
