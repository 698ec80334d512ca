# Copies the resource module (resources/ -> Tolvane.rsrc/) and the files shipped
# beside the add-on (addon-files/*) into one add-on folder. Only changed files
# are copied, so a build with nothing changed touches nothing.
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/resources/ DESTINATION ${DST}/Tolvane.rsrc)
if(EXISTS ${SRC}/addon-files)
  file(COPY ${SRC}/addon-files/ DESTINATION ${DST})
endif()
